#include "input_log.h"

Q_LOGGING_CATEGORY(lcInput, "r5.input")

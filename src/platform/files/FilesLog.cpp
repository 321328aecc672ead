/*
 * Defines the logging category under which the file writers report failures.
 */
#include "platform/files/FilesLog.h"

Q_LOGGING_CATEGORY(lcFiles, "tolvex.files")

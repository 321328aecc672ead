/*
 * Defines lcSettings, the logging category "tolvex.settings", for settings messages.
 */
#include "settings/SettingsLog.h"

Q_LOGGING_CATEGORY(lcSettings, "tolvex.settings")

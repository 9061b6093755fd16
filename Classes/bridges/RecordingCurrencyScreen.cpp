#include "bridges/RecordingCurrencyScreen.h"

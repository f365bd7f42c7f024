#include "ContentReport.h"

nlohmann::json ContentReportValues() { return nlohmann::json::object(); }

#pragma once
#include <nlohmann/json.hpp>

/// The saved progress values as the run report lists them.
nlohmann::json ContentReportValues();

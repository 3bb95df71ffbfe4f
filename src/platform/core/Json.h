#pragma once

#include <nlohmann/json.hpp>

// nlohmann::json is a header-only class template that nearly every file of ours uses; without
// this each object file compiled its own copy of every member it touched (a quarter of the
// build). Json.cpp holds the one copy.
extern template class nlohmann::basic_json<>;

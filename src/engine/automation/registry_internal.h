#pragma once
// The runner's tables of registered commands, queries, reference describers and props.
#include <map>
#include <string>
#include <vector>

#include "engine/automation/automation.h"

namespace dovo {

struct ScriptTables {
    static ScriptTables& Get();
    std::map<std::string, CommandHandler> commands;
    std::map<std::string, QueryHandler> queries;
    std::vector<RefDescriber> describers;
    std::map<std::string, std::vector<PropReader>> props;
    std::map<std::string, RectReader> rects;
};

}  // namespace dovo

#pragma once
// Entries of the cross-promotion catalogue as the views read them: nodes of the manager's
// document, and their values.
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace game {

/// Entries of one list ("ad" elements), in document order; valid while the document lives.
using CPAdNodeList = std::vector<pugi::xml_node>;

/// The whole text of `node`: every text and CDATA section below it, in order, untrimmed.
std::string CPNodeText(pugi::xml_node node);
/// The text of the first child element of `entry` named `name` ("" when there is none).
std::string CPEntryValue(pugi::xml_node entry, const char* name);

}  // namespace game

namespace dovo {

// Queries print a list as its entries, each {identifier=...,imagelink=...,storelink=...}, and
// the document as the name of its root element (none while empty). Both are run-time state.
template <>
struct Codec<game::CPAdNodeList, void> {
    static void Load(game::CPAdNodeList&, const Json&, LoadContext&) {
        throw FieldError{"a catalogue list is run-time state, not data"};
    }
    static std::string Name() { return "list<catalogue entry>"; }
    static FieldValue Get(const game::CPAdNodeList& list);
};
template <>
struct Codec<pugi::xml_document, void> {
    static void Load(pugi::xml_document&, const Json&, LoadContext&) {
        throw FieldError{"a catalogue is run-time state, not data"};
    }
    static std::string Name() { return "catalogue"; }
    static FieldValue Get(const pugi::xml_document& document);
};

}  // namespace dovo

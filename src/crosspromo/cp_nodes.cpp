/*
 * Reads text out of catalogue nodes, and turns the entry lists and the document into reflected
 * values for queries.
 */
#include "crosspromo/cp_nodes.h"

namespace game {

// Comments stay in the document but add nothing here: a value written as "ab", a comment, then
// "cd" reads "abcd".
std::string CPNodeText(pugi::xml_node node) {
    std::string out;
    struct Collect : pugi::xml_tree_walker {
        std::string* out = nullptr;
        bool for_each(pugi::xml_node& n) override {
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) *out += n.value();
            // Returning false would end the traversal at this node and cut the value short.
            return true;
        }
    } collect;
    collect.out = &out;
    node.traverse(collect);
    return out;
}

std::string CPEntryValue(pugi::xml_node entry, const char* name) {
    // A missing child is a null node, which pugixml traverses without a visit, hence the empty
    // string.
    return CPNodeText(entry.child(name));
}

}  // namespace game

namespace dovo {

FieldValue Codec<game::CPAdNodeList, void>::Get(const game::CPAdNodeList& list) {
    FieldList out;
    for (const pugi::xml_node& entry : list) {
        FieldStruct fields;
        for (const char* name : {"identifier", "imagelink", "storelink"})
            fields.emplace_back(name, FieldValue{game::CPEntryValue(entry, name)});
        out.push_back({std::move(fields)});
    }
    return {std::move(out)};
}

FieldValue Codec<pugi::xml_document, void>::Get(const pugi::xml_document& document) {
    const pugi::xml_node root = document.document_element();
    if (!root) return {};
    return {EnumValue{root.name(), 1}};
}

}  // namespace dovo

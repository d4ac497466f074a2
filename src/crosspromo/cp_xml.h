#pragma once
// The catalogue's reader: pugixml builds the document, and a check of our own first refuses
// every document that is not well-formed XML 1.0 in the ways pugixml lets through (it takes
// two root elements, text outside the root, a bare '&', an entity it does not know, a
// duplicate attribute, a second XML declaration, '--' in a comment, characters XML forbids),
// since a catalogue that fails to parse in any way ends the load.
#include <pugixml.hpp>
#include <string>

namespace game {

/// Parses `text` into `document` with pugixml's `options`, once it is well-formed XML 1.0.
/// False, with `why` saying what is wrong and where ("duplicate attribute \"id\" at byte 17"),
/// and `document` emptied, otherwise. Entities are never expanded: a reference other than
/// XML's five (&amp; &lt; &gt; &quot; &apos;) and character references is refused.
bool ParseWellFormed(const std::string& text, unsigned options, pugi::xml_document& document,
                     std::string& why);

}  // namespace game

/*
 * Tests the helpers over tinyxml2 elements. They count and index children by name, find a child by
 * attribute value or the last of a name, and walk same-named children with a range-for. Attributes
 * are read and written as UTF-8, UTF-16 and SJIS. XmlText is also checked: it prints with
 * four-space indents and escapes attribute text so the value parses back unchanged. The fixture
 * mixes text and a comment among the root's elements, so every lookup must skip nodes that are not
 * elements.
 */
#include "engine/util/xml_util.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <random>
#include <string>
#include <vector>

namespace sarn {
namespace {

class XmlUtil : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_.Parse(
        "<Root>"
        "<Item id=\"a\" n=\"1\"/>"
        "text"
        "<Other id=\"a\"/>"
        "<!-- comment -->"
        "<Item id=\"b\"/>"
        "<Item n=\"3\"/>"
        "</Root>");
    root_ = doc_.RootElement();
    ASSERT_NE(root_, nullptr);
  }
  tinyxml2::XMLDocument doc_;
  tinyxml2::XMLElement* root_ = nullptr;
};

TEST_F(XmlUtil, ChildrenByNameAndIndex) {
  // Only direct children whose name matches exactly are counted; a null parent counts 0.
  EXPECT_EQ(TiChildNum(root_, "Item"), 3);
  EXPECT_EQ(TiChildNum(root_, "Other"), 1);
  EXPECT_EQ(TiChildNum(root_, "None"), 0);
  EXPECT_EQ(TiChildNum(nullptr, "Item"), 0);

  // The index counts only same-named children, from 0, skipping Other, the text and the comment.
  EXPECT_EQ(Attribute(TiChildElement(root_, "Item", 0), "id"), "a");
  EXPECT_EQ(Attribute(TiChildElement(root_, "Item", 1), "id"), "b");
  EXPECT_EQ(Attribute(TiChildElement(root_, "Item", 2), "n"), "3");
  EXPECT_EQ(TiChildElement(root_, "Item", 3), nullptr);
  // A negative index or an index past the last match gives null instead of wrapping.
  EXPECT_EQ(TiChildElement(root_, "Item", -1), nullptr);
  EXPECT_EQ(TiChildElement(root_, "Other", 1), nullptr);
  EXPECT_EQ(TiChildElement(nullptr, "Item", 0), nullptr);
}

TEST_F(XmlUtil, ChildByAttributeAndLastChild) {
  // The attribute form returns the first child of the name whose attribute equals the value.
  EXPECT_EQ(TiChildElement(root_, "Item", "id", "b"), TiChildElement(root_, "Item", 1));
  EXPECT_EQ(TiChildElement(root_, "Item", "id", "B"), nullptr);  // byte for byte
  EXPECT_EQ(TiChildElement(root_, "Item", "n", "3"), TiChildElement(root_, "Item", 2));
  EXPECT_EQ(TiChildElement(root_, "Item", "id", ""), nullptr);   // a child without it does not match
  // The last child of a name skips the trailing nodes of other names.
  EXPECT_EQ(TiLastChild(root_, "Item"), TiChildElement(root_, "Item", 2));
  EXPECT_EQ(TiLastChild(root_, "Other"), TiChildElement(root_, "Other", 0));
  EXPECT_EQ(TiLastChild(root_, "None"), nullptr);
}

// The walk gives, for every name, exactly the children the index lookup gives for
// 0 .. TiChildNum - 1, in that order: on the fixture, on random mixtures of names,
// text and comments, and with nothing to walk.
std::vector<const tinyxml2::XMLElement*> Walked(const tinyxml2::XMLElement* element, const char* name) {
  std::vector<const tinyxml2::XMLElement*> out;
  for (const tinyxml2::XMLElement* child : TiChildren(element, name)) out.push_back(child);
  return out;
}

// Takes a non-const element because the index lookups below are called on it.
std::vector<const tinyxml2::XMLElement*> Indexed(tinyxml2::XMLElement* element, const char* name) {
  std::vector<const tinyxml2::XMLElement*> out;
  for (int i = 0; i < TiChildNum(element, name); ++i) out.push_back(TiChildElement(element, name, i));
  return out;
}

TEST_F(XmlUtil, WalkingChildrenGivesWhatTheIndexGives) {
  // The lowercase "item" checks that matching is case-sensitive; the empty name matches no child
  // here.
  for (const char* name : {"Item", "Other", "None", "item", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Walked(root_, name), Indexed(root_, name));
    // The same element reached through a const pointer walks the same children.
    std::vector<tinyxml2::XMLElement*> mutableWalk;
    for (tinyxml2::XMLElement* child : TiChildren(root_, name)) mutableWalk.push_back(child);
    EXPECT_EQ(std::vector<const tinyxml2::XMLElement*>(mutableWalk.begin(), mutableWalk.end()),
              Walked(root_, name));
  }
  EXPECT_EQ(Walked(root_, "Item").size(), 3u);
  // A null element or a null name gives an empty walk, not a crash.
  EXPECT_TRUE(Walked(nullptr, "Item").empty());
  EXPECT_TRUE(Walked(root_, nullptr).empty());
  EXPECT_EQ(TiFirstChild(root_, "Item"), TiChildElement(root_, "Item", 0));
  EXPECT_EQ(TiNextChild(TiChildElement(root_, "Item", 0), "Item"), TiChildElement(root_, "Item", 1));
  // Past the last Item the next lookup ends with null.
  EXPECT_EQ(TiNextChild(TiChildElement(root_, "Item", 2), "Item"), nullptr);
  EXPECT_EQ(TiNextChild(static_cast<tinyxml2::XMLElement*>(nullptr), "Item"), nullptr);

  // A fixed seed makes the random documents the same on every run.
  std::mt19937 random(7);
  const char* names[] = {"A", "B", "AB", "a"};
  for (int round = 0; round < 50; ++round) {
    std::string text = "<Root>";
    const int n = static_cast<int>(random() % 40);
    for (int i = 0; i < n; ++i) {
      // Cases 3 to 5 each add one element named from the list, so half the pieces are direct
      // children. "AB" and "a" must not match "A".
      switch (random() % 6) {
        case 0: text += "text"; break;
        case 1: text += "<!-- A -->"; break;
        case 2: text += "<A><A/><B/></A>"; break;  // grandchildren are not children
        default: text += std::string("<") + names[random() % 4] + " i=\"" + std::to_string(i) + "\"/>"; break;
      }
    }
    text += "</Root>";
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(text.c_str()), tinyxml2::XML_SUCCESS) << text;
    for (const char* name : names) EXPECT_EQ(Walked(doc.RootElement(), name), Indexed(doc.RootElement(), name)) << text;
  }
}

TEST_F(XmlUtil, AttributesInEveryEncoding) {
  tinyxml2::XMLElement* item = TiChildElement(root_, "Item", 0);
  // Missing attributes and a null element read as empty strings in every form.
  EXPECT_EQ(Attribute(item, "missing"), "");
  EXPECT_EQ(AttributeUnicode(item, "missing"), u"");
  EXPECT_EQ(Attribute(nullptr, "id"), "");

  // The stored value keeps & and < as raw characters; escaping happens only when printing.
  SetAttributeUnicode(item, "name", u"\u65e5\u672c & <x>");
  EXPECT_EQ(Attribute(item, "name"), "\xE6\x97\xA5\xE6\x9C\xAC & <x>");
  EXPECT_EQ(AttributeUnicode(item, "name"), u"\u65e5\u672c & <x>");
  EXPECT_EQ(AttributeNstring(item, "name"), u"\u65e5\u672c & <x>");
  // The same value read in SJIS bytes.
  EXPECT_EQ(AttributeSJIS(item, "name"), "\x93\xFA\x96\x7B & <x>");

  SetAttributeNstring(item, "name", u"second");
  EXPECT_EQ(AttributeNstring(item, "name"), u"second");

  // SJIS input is converted on write, so the attribute holds UTF-8.
  SetAttributeSJIS(item, "sjis", "\x82\xA0");
  EXPECT_EQ(Attribute(item, "sjis"), "\xE3\x81\x82");

  // An empty value reads the same as an absent one.
  SetAttributeUnicode(item, "empty", u"");
  EXPECT_EQ(AttributeUnicode(item, "empty"), AttributeUnicode(item, "absent"));
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

TEST(XmlPrint, LayoutAndAttributeTextReadBackAsWritten) {
  // The value mixes tab, CR LF, a lone CR, quotes, markup characters, a control byte and non-ASCII
  // UTF-8, which covers every escape the printer makes.
  const char* value = "a\tb\r\nc\r & \"q\" 'r' <x> \x01 \xE6\x97\xA5";
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration());
  tinyxml2::XMLElement* root = doc.NewElement("Root");
  doc.InsertEndChild(root);
  tinyxml2::XMLElement* item = doc.NewElement("Item");
  root->InsertEndChild(item);
  item->SetAttribute("text", value);
  item->SetAttribute("n", 3);
  // InsertEndChild returns the inserted node, so Empty is added under Group.
  root->InsertEndChild(doc.NewElement("Group"))->InsertEndChild(doc.NewElement("Empty"));

  const std::string text = XmlText(doc);
  // Tab, CR, LF and 0x01 become hex references; &, <, > and the double quote become entities. The
  // apostrophe stays as is because values are double-quoted, and non-ASCII bytes pass through.
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Root>\n"
            "    <Item text=\"a&#x09;b&#x0D;&#x0A;c&#x0D; &amp; &quot;q&quot; 'r' &lt;x&gt; &#x01; \xE6\x97\xA5\" n=\"3\"/>\n"
            "    <Group>\n"
            "        <Empty/>\n"
            "    </Group>\n"
            "</Root>\n");

  tinyxml2::XMLDocument back;
  ASSERT_EQ(back.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
  // The escaped text reads back as the exact original value, CR LF included.
  EXPECT_EQ(Attribute(TiChildElement(back.RootElement(), "Item", 0), "text"), value);
}

}  // namespace
}  // namespace sarn

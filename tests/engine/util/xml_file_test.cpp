#include "engine/util/xml_file.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

#include "engine/util/xml_util.h"
#include "tests/engine/util/crowded_tag.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CrowdedTag;
using testing_util::CScratchFolder;

TEST(XmlFile, CountsOnlyTheAttributesOfStartTags) {
  struct TCase {
    const char* text;
    size_t most;
  } cases[] = {
      {"<a x=\"1\" y='2'/>", 2},
      {"<r><a x=\"1\"/><b x=\"1\" y=\"2\" z=\"3\"></b></r>", 3},
      // Markup that is no start tag carries no attributes.
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", 0},
      {"<!-- a=1 b=2 c=3 --><a x=\"1\"/>", 1},
      {"<a><![CDATA[ x=1 y=2 z=3 ]]></a>", 0},
      {"<!DOCTYPE a [ <!ENTITY e \"x=y\"> ]><a/>", 0},
      {"<a x=\"1\">t=u v=w</a x=1>", 1},
      // Quoted text neither counts nor ends the tag.
      {"<a x=\"p=q\" y='r>s=t' z=\"3\"/>", 3},
      // The parser reads a tag cut short attribute by attribute, so it counts.
      {"<r><a x=\"1\"/><b x=\"1\" y=\"2\" z=\"3\"", 3},
      {"<r><a x=\"1\" y=\"2\"/><b x=\"1\" y=\"", 2},
      {"", 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(XmlMostAttributes(c.text), c.most) << c.text;
}

// The limit itself: a tag at it parses, one more attribute is refused before the
// parser sees the text, and the document is left empty; so is a tag far past it,
// whole or cut short, which the parser alone would take minutes over.
TEST(XmlFile, RefusesATagPastTheLimitOfAttributes) {
  struct TCase {
    size_t attributes;
    bool whole;
    bool parses;
  } cases[] = {
      {kXmlMaxAttributes, true, true},
      {kXmlMaxAttributes + 1, true, false},
      {200000, true, false},
      {200000, false, false},
  };
  for (const TCase& c : cases) {
    const std::string text =
        "<Root><Item n=\"1\"/>" + CrowdedTag("Big", c.attributes, c.whole) + (c.whole ? "</Root>" : "");
    tinyxml2::XMLDocument doc;
    ASSERT_TRUE(LoadXmlText("<Old/>", 6, &doc));
    EXPECT_EQ(LoadXmlText(text.data(), text.size(), &doc), c.parses) << c.attributes;
    if (c.parses) {
      const tinyxml2::XMLElement* big = doc.RootElement()->FirstChildElement("Big");
      ASSERT_NE(big, nullptr);
      EXPECT_EQ(Attribute(big, ("a" + std::to_string(c.attributes - 1)).c_str()),
                std::to_string((c.attributes - 1) % 10));
    } else {
      EXPECT_EQ(doc.FirstChild(), nullptr) << c.attributes;
    }
  }
}

// What is read is what the library reads by itself: the same tree, printed the same,
// and the same texts refused. A NUL ends the text for both.
TEST(XmlFile, ReadsAsTheLibraryDoes) {
  const std::string cases[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n    <W>\n        <Left type=\"num\" "
      "value=\"5\"/>\n"
      "    </W>\n</Config>\n",
      "<a x=\"&amp;&lt;&#x09;\" y='1'><!-- c --><![CDATA[<b x=1>]]>text &gt;<b/></a>",
      "<a x=\"1\" x=\"2\"/>",
      "<a><b></a>",
      "<a/>\r\n<b/>",
      std::string("<a x=\"1\"/>") + '\0' + CrowdedTag("c", 1000),
      "   ",
  };
  for (const std::string& text : cases) {
    tinyxml2::XMLDocument ours;
    tinyxml2::XMLDocument theirs;
    const bool read = theirs.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS;
    EXPECT_EQ(LoadXmlText(text.data(), text.size(), &ours), read) << text.substr(0, 80);
    if (read) EXPECT_EQ(XmlText(ours), XmlText(theirs)) << text.substr(0, 80);
  }
  tinyxml2::XMLDocument doc;
  EXPECT_FALSE(LoadXmlText(nullptr, 3, &doc));
  EXPECT_FALSE(LoadXmlText("", 0, &doc));
  EXPECT_FALSE(LoadXmlText("<a/>", 4, nullptr));
}

TEST(XmlFile, LoadsAFileAsItsText) {
  CScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  folder.WriteFile("ok.xml", "<Root><Item n=\"1\"/></Root>");
  folder.WriteFile("big.xml", "<Root>" + CrowdedTag("Item", 200000) + "</Root>");
  tinyxml2::XMLDocument doc;
  ASSERT_TRUE(LoadXmlFile(folder.Wide("ok.xml"), &doc));
  EXPECT_EQ(Attribute(doc.RootElement()->FirstChildElement("Item"), "n"), "1");
  EXPECT_FALSE(LoadXmlFile(folder.Wide("big.xml"), &doc));
  EXPECT_FALSE(LoadXmlFile(folder.Wide("missing.xml"), &doc));
}

}  // namespace
}  // namespace sarn

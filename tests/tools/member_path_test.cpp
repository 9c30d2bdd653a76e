// Where an archive member lands below the extraction folder.
#include <gtest/gtest.h>

#include "tools/member_path.h"

using Components = std::vector<std::string>;

TEST(MemberPath, HostileNamesStayBelowTheFolder) {
  struct Case {
    const char* name;
    bool windows;
    Components components;
  } cases[] = {
      {"P/A/x.jpg", false, {"P", "A", "x.jpg"}},
      {"/etc/evil", false, {"etc", "evil"}},
      {"///abs", false, {"abs"}},
      {"../../evil", false, {"evil"}},
      {"a/../../b", false, {"a", "b"}},
      {"./a/./b", false, {"a", "b"}},
      {"a//b/", false, {"a", "b"}},
      {"C:/Windows/evil", false, {"Windows", "evil"}},
      {"c:evil", false, {"evil"}},
      {"//server/share/x", false, {"x"}},
      {"..", false, {}},
      {"/", false, {}},
      // Backslashes separate only on Windows; elsewhere they are part of a name.
      {"a\\..\\b", false, {"a\\..\\b"}},
      {"a\\..\\b", true, {"a", "b"}},
      {"C:\\evil\\x", true, {"evil", "x"}},
      {"\\\\server\\share\\x", true, {"x"}},
      // Windows: characters a name cannot hold, and trailing dots and blanks.
      {"1:2<3>4|5\"6?7*8", true, {"1_2_3_4_5_6_7_8"}},
      {"ab:c?", false, {"ab:c?"}},
      {"dir. /name ..", true, {"dir", "name"}},
      {"... /x", true, {"x"}},
      {"写真/現場.JPG", true, {"写真", "現場.JPG"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(member_path_components(c.name, c.windows), c.components)
        << c.name << (c.windows ? " (Windows)" : "");
}

TEST(MemberPath, FolderMembersEndWithASeparator) {
  EXPECT_TRUE(is_folder_member("P/A/", false));
  EXPECT_FALSE(is_folder_member("P/A", false));
  EXPECT_FALSE(is_folder_member("P\\A\\", false));
  EXPECT_TRUE(is_folder_member("P\\A\\", true));
  EXPECT_FALSE(is_folder_member("", false));
}

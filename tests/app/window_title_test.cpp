/*
 * Checks the title built from a shown flag, a code and a name. An empty name drops out with its
 * dash, and nothing shown leaves only "Quorvel 1.0".
 */
#include <gtest/gtest.h>

#include "app/session_keeper.h"

namespace {

TEST(WindowTitleTest, NamesWhatIsCharted) {
  struct TCase {
    bool shown;
    std::string code, name;
    QString title;
  };
  // Being a QString, it turns the + chains below into QString concatenation.
  const QString dash = QString(" ") + QChar(0x2014) + " ";
  const TCase cases[] = {
      {true, "ABC", "ABC MINING LIMITED",
       "ABC" + dash + "ABC MINING LIMITED" + dash + "Quorvel 1.0"},
      {true, "XYZ", "", "XYZ" + dash + "Quorvel 1.0"},
      // Latin-1, as the names list holds it.
      {true, "CAF", "CAF\xc9 LTD",
       "CAF" + dash + QString::fromUtf8("CAF\u00c9 LTD") + dash + "Quorvel 1.0"},
      {false, "ABC", "ABC MINING LIMITED", "Quorvel 1.0"},
      {true, "", "", "Quorvel 1.0"},
  };
  for (const TCase& c : cases) EXPECT_EQ(WindowTitle(c.shown, c.code, c.name), c.title) << c.code;
}

}  // namespace

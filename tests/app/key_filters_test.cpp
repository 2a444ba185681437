// The key filters of the number and field-address edit boxes.
#include "app/key_filters.h"

#include <QLineEdit>
#include <QTest>

#include "gui_test_support.h"

namespace veltrane::app {

class KeyFiltersTest : public QObject {
  Q_OBJECT

 private slots:
  // Typed "1a2 -３x4" keeps "12-4": the letters, the space and the full-width ３ are refused, while
  // Backspace still deletes and Return still reaches the box, so returnPressed fires.
  void KeepsDigitsMinusAndEditingKeys() {
    QLineEdit edit;
    NumKeyPress(&edit);
    bool entered = false;
    connect(&edit, &QLineEdit::returnPressed, [&] { entered = true; });
    testing::TypeText(&edit, QStringLiteral("1a2 -３x4"));
    QCOMPARE(edit.text(), QStringLiteral("12-4"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("12-"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QVERIFY(entered);
  }

  // Each row gives the subfield-code mode, the keys typed and the text the filter keeps. In row
  // "letter", "9a0-5fFg" keeps "90-f": 'a' is refused inside the three-character tag, '5' is
  // refused as a code in letter mode, and 'F' and 'g' are refused.
  void AddressTakesTagThenOneCode_data() {
    QTest::addColumn<SubfieldCodeKeys>("codes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letter") << SubfieldCodeKeys::kLetter
                            << QStringLiteral("9a0-5fFg") << QStringLiteral("90-f");
    QTest::newRow("letter, digit refused")
        << SubfieldCodeKeys::kLetter << QStringLiteral("3045")
        << QStringLiteral("304");
    // "30456a" keeps "3045": the tag is "304", '5' is accepted as the one code, and '6' and 'a'
    // come after it and are refused.
    QTest::newRow("letter or digit")
        << SubfieldCodeKeys::kLetterOrDigit << QStringLiteral("30456a")
        << QStringLiteral("3045");
    QTest::newRow("letter or digit, letter")
        << SubfieldCodeKeys::kLetterOrDigit << QStringLiteral("-01Xab")
        << QStringLiteral("-01a");
  }

  void AddressTakesTagThenOneCode() {
    QFETCH(SubfieldCodeKeys, codes);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QLineEdit edit;
    AddressKeyPress(&edit, codes);
    testing::TypeText(&edit, typed);
    QCOMPARE(edit.text(), kept);
    // Typing over a full selection replaces it, so every row ends with the lone "x" whatever was
    // kept before.
    edit.selectAll();
    testing::TypeText(&edit, QStringLiteral("x"));
    QCOMPARE(edit.text(), QStringLiteral("x"));
  }
};

}  // namespace veltrane::app

QTEST_MAIN(veltrane::app::KeyFiltersTest)
#include "key_filters_test.moc"

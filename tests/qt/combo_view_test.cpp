// The combo box's list in the widget: always the control's rows in their
// order, changed by the rows that changed, and never at the cost of the
// control's own text or chosen row.

#include "view_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <functional>

namespace {

using viewtest::ViewFixture;

struct ComboViewTest : ViewFixture
{
    kit::ComboBox &combo = window.add<kit::ComboBox>(QStringLiteral("projectChooser"));

    ComboViewTest() { combo.setGeometry(31, 49, 157, 20); }

    QComboBox *box() const { return widget<QComboBox>(combo); }
    QStringList items() const
    {
        QStringList shown;
        for (int i = 0; i < box()->count(); ++i)
            shown.append(box()->itemText(i));
        return shown;
    }
};

QStringList names(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out.append(QStringLiteral("Project %1").arg(i));
    return out;
}

TEST_F(ComboViewTest, ItemsFollowEveryChangeOfTheRowsInOrder)
{
    combo.addRow(QStringLiteral("Early"));
    attachAndShow();
    combo.setText(QStringLiteral("Report"));

    struct Step
    {
        const char *what;
        std::function<void(kit::ComboBox &)> change;
    };
    const Step steps[] = {
        {"one row into a list that had one", [](kit::ComboBox &c) { c.addRow(QStringLiteral("Budget")); }},
        {"many rows at once", [](kit::ComboBox &c) { c.addRows(names(1, 50)); }},
        {"nothing at all", [](kit::ComboBox &c) { c.addRows({}); }},
        {"all rows gone", [](kit::ComboBox &c) { c.deleteAllRows(); }},
        {"one row into the empty list", [](kit::ComboBox &c) { c.addRow(QStringLiteral("Zeta")); }},
        {"all gone and many again",
         [](kit::ComboBox &c) {
             c.deleteAllRows();
             c.addRows(names(7, 9));
             c.addRow(QStringLiteral("Alpha"));
         }},
    };
    for (const Step &step : steps) {
        step.change(combo);
        EXPECT_EQ(items(), combo.rows()) << step.what;
        // Rows coming into an empty list or a reset make the widget pick a
        // row of its own; the control's text stands.
        EXPECT_EQ(box()->lineEdit()->text(), QStringLiteral("Report")) << step.what;
        EXPECT_EQ(combo.text(), QStringLiteral("Report")) << step.what;
    }
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Project 7"), QStringLiteral("Project 8"),
                                    QStringLiteral("Project 9"), QStringLiteral("Alpha")}));
}

TEST_F(ComboViewTest, ChosenRowStaysChosenWhileRowsAreAdded)
{
    combo.addRows(names(1, 3));
    attachAndShow();
    combo.setListIndex(1);
    ASSERT_EQ(box()->currentIndex(), 1);
    combo.addRows(names(4, 6));
    EXPECT_EQ(box()->currentIndex(), 1);
    EXPECT_EQ(box()->lineEdit()->text(), QStringLiteral("Project 2"));

    // The user's choice of a row added later reaches the control.
    box()->setCurrentIndex(4);
    emit box()->activated(4);
    EXPECT_EQ(combo.listIndex(), 4);
    EXPECT_EQ(combo.text(), QStringLiteral("Project 5"));
}

// A long list grows by the rows added: the widget is never made to drop and
// read again the rows it already shows.
TEST_F(ComboViewTest, AddedRowsReachTheWidgetAsThoseRowsOnly)
{
    combo.addRows(names(1, 1000));
    attachAndShow();
    QAbstractItemModel *shown = box()->model();
    QSignalSpy inserted(shown, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(shown, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(shown, &QAbstractItemModel::modelReset);

    combo.addRow(QStringLiteral("Project 1001"));
    combo.addRows(names(1002, 1005));
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 1000);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 1000);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 1001);
    EXPECT_EQ(inserted.at(1).at(2).toInt(), 1004);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(box()->count(), 1005);
    EXPECT_EQ(box()->itemText(1004), QStringLiteral("Project 1005"));
}

} // namespace

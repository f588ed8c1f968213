// The log's rows as the table model the log list shows, driven by what the
// user and the clock do to the log: each change reaches a view as the one
// signal it calls for (a row inserted, removed or moved, a cell changed, or
// all rows anew), the model stays sound under Qt's model tester after every
// change, and the rows then read as the log holds them.

#include "core.h"
#include "headless_platform.h"
#include "log_file.h"
#include "log_rows_model.h"
#include "prefs_text.h"
#include "project_list.h"
#include "text.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// What was heard and the rows read as text in failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using vellary::ProjectLog;

const QString Report = QStringLiteral("Report");
// Two rows: one the clock made, one added by hand.
constexpr char TwoRows[] = "105\n1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafts\n#1/3/13\t\t30\tby hand\n";
// The log as another program left it: a row of its own after those two.
constexpr char TheirRows[] =
    "125\n1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafts\n#1/3/13\t\t30\tby hand\n#1/4/13\t\t20\ttyped elsewhere\n";

const QString Drafts = QStringLiteral("1/4/13  9:00 AM|1/4/13  10:15 AM|75|drafts");
const QString ByHand = QStringLiteral("1/3/13||30|by hand");
const QString Typed = QStringLiteral("1/4/13||20|typed elsewhere");

// The application's state below its windows on the headless platform, with
// the project Report and its log, and the model over that log under the
// model tester; nothing is read until launch().
struct World
{
    headless::Platform platform;
    vellary::Core core{platform};
    vellary::LogRowsModel model{core.projectLog()};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};

    World()
    {
        platform.writeFile(QStringLiteral("vellary.txt"), headless::PrefsText());
        platform.writeFile(QStringLiteral("vellaryprojects.txt"), "Report\n");
        writeLog(TwoRows);
    }
    void launch() { core.launch(); }
    ProjectLog &log() { return core.projectLog(); }
    void writeLog(const QByteArray &bytes) { platform.writeFile(vellary::ProjectList::logFileName(Report), bytes); }
    // Each row as the view shows it, its cells joined by "|".
    QStringList shownRows() const
    {
        QStringList rows;
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model.columnCount(); ++c)
                cells.append(model.data(model.index(r, c), Qt::DisplayRole).toString());
            rows.append(cells.join(QLatin1Char('|')));
        }
        return rows;
    }
};

// What a view hears from the model: one line per signal, grouped by signal
// in the order inserted, removed, moved, reset, changed.
struct Heard
{
    explicit Heard(const QAbstractItemModel &model)
        : inserted(&model, &QAbstractItemModel::rowsInserted), removed(&model, &QAbstractItemModel::rowsRemoved),
          moved(&model, &QAbstractItemModel::rowsMoved), reset(&model, &QAbstractItemModel::modelReset),
          changed(&model, &QAbstractItemModel::dataChanged)
    {}
    QStringList lines() const
    {
        QStringList out;
        auto rows = [](const QList<QVariant> &args, int first) {
            const int a = args.at(first).toInt(), b = args.at(first + 1).toInt();
            return a == b ? QString::number(a) : QStringLiteral("%1-%2").arg(a).arg(b);
        };
        auto cell = [](const QVariant &index) {
            const auto at = index.value<QModelIndex>();
            return QStringLiteral("%1,%2").arg(at.row()).arg(at.column());
        };
        for (const QList<QVariant> &args : inserted)
            out.append(QStringLiteral("inserted ") + rows(args, 1));
        for (const QList<QVariant> &args : removed)
            out.append(QStringLiteral("removed ") + rows(args, 1));
        for (const QList<QVariant> &args : moved)
            out.append(QStringLiteral("moved %1 before %2").arg(rows(args, 1)).arg(args.at(4).toInt()));
        for (qsizetype i = 0; i < reset.count(); ++i)
            out.append(QStringLiteral("reset"));
        for (const QList<QVariant> &args : changed) {
            const QString from = cell(args.at(0)), to = cell(args.at(1));
            out.append(QStringLiteral("changed ") + (from == to ? from : from + QLatin1Char('-') + to));
        }
        return out;
    }

    QSignalSpy inserted, removed, moved, reset, changed;
};

struct Case
{
    const char *what;
    // Done before the model is listened to; most cases launch.
    std::function<void(World &)> before;
    std::function<void(World &)> change;
    QStringList heard;
    QStringList rows;
};

void launched(World &w) { w.launch(); }

// Launched, then the log file changed by another program.
void changedElsewhere(World &w)
{
    w.launch();
    w.writeLog(TheirRows);
}

void edit(World &w, int row, int column, const QString &typed, bool applied)
{
    const QModelIndex at = w.model.index(row, column);
    EXPECT_EQ(w.model.setData(at, typed, Qt::EditRole), applied);
}

TEST(LogRowsModel, EachChangeOfTheLogReachesTheViewAsItsOwnSignal)
{
    const QDateTime nine(QDate(2013, 1, 5), QTime(9, 0));
    const QString clockRow = QStringLiteral("1/5/13  9:00 AM|||");
    const QString longNote = QStringLiteral("n").repeated(vellary::logFile::NoteLength);
    const Case cases[] = {
        {"the launch reads the log", {}, launched, {"reset"}, {Drafts, ByHand}},
        {"a load of the file it holds already", launched, [](World &w) { w.log().load(); }, {}, {Drafts, ByHand}},
        {"a load once another program changed the file",
         changedElsewhere,
         [](World &w) { w.log().load(); },
         {"reset"},
         {Drafts, ByHand, Typed}},
        {"Start Clock",
         launched,
         [&](World &w) { w.log().startClock(nine); },
         {"inserted 2"},
         {Drafts, ByHand, clockRow}},
        {"Stop Clock",
         [&](World &w) {
             w.launch();
             w.log().startClock(nine);
         },
         [&](World &w) { w.log().stopClock(nine.addSecs(30 * 60), nine.addSecs(30 * 60)); },
         {"changed 2,1", "changed 2,2"},
         {Drafts, ByHand, QStringLiteral("1/5/13  9:00 AM|1/5/13  9:30 AM|30|")}},
        {"Stop Clock with no running row",
         launched,
         [&](World &w) { w.log().stopClock(nine, nine); },
         {},
         {Drafts, ByHand}},
        {"a row added by hand",
         launched,
         [](World &w) { w.log().addManualRow(QStringLiteral("1/5/13"), QStringLiteral("20"), QStringLiteral("x")); },
         {"inserted 2"},
         {Drafts, ByHand, QStringLiteral("1/5/13||20|x")}},
        {"a cell edited",
         launched,
         [](World &w) { w.log().editCell(1, ProjectLog::Note, QStringLiteral("mine")); },
         {"changed 1,3"},
         {Drafts, QStringLiteral("1/3/13||30|mine")}},
        {"the minutes typed in the list's editor",
         launched,
         [](World &w) { edit(w, 0, 2, QStringLiteral("80"), true); },
         {"changed 0,2"},
         {QStringLiteral("1/4/13  9:00 AM|1/4/13  10:15 AM|80|drafts"), ByHand}},
        {"a note typed with a tab, cut to the note's length",
         launched,
         [&](World &w) { edit(w, 1, 3, QStringLiteral("a\tb") + longNote, true); },
         {"changed 1,3"},
         {Drafts, QStringLiteral("1/3/13||30|a b") + longNote.left(vellary::logFile::NoteLength - 3)}},
        {"the editor given back unchanged",
         launched,
         [](World &w) { edit(w, 0, 3, QStringLiteral("drafts"), false); },
         {},
         {Drafts, ByHand}},
        {"a start typed in its editor",
         launched,
         [](World &w) { edit(w, 0, 0, QStringLiteral("1/1/13"), false); },
         {},
         {Drafts, ByHand}},
        {"a row deleted", launched, [](World &w) { w.log().deleteRow(0); }, {"removed 0"}, {ByHand}},
        {"a row dragged down",
         launched,
         [](World &w) { w.model.moveRows({}, 0, 1, {}, 2); },
         {"moved 0 before 2"},
         {ByHand, Drafts}},
        {"a row dragged up", launched, [](World &w) { w.log().moveRow(1, 0); }, {"moved 1 before 0"}, {ByHand, Drafts}},
        {"Clear Log", launched, [](World &w) { w.log().clear(); }, {"reset"}, {}},
        // A change made elsewhere is read first: an edit, a deletion or
        // Clear Log is then not made, a new row lands after the file's.
        {"an edit once another program changed the file",
         changedElsewhere,
         [](World &w) { w.log().editCell(0, ProjectLog::Note, QStringLiteral("mine")); },
         {"reset"},
         {Drafts, ByHand, Typed}},
        {"a deletion once another program changed the file",
         changedElsewhere,
         [](World &w) { w.log().deleteRow(0); },
         {"reset"},
         {Drafts, ByHand, Typed}},
        {"Clear Log once another program changed the file",
         changedElsewhere,
         [](World &w) { w.log().clear(); },
         {"reset"},
         {Drafts, ByHand, Typed}},
        {"Start Clock once another program changed the file",
         changedElsewhere,
         [&](World &w) { w.log().startClock(nine); },
         {"inserted 3", "reset"},
         {Drafts, ByHand, Typed, clockRow}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        if (c.before)
            c.before(w);
        const Heard heard(w.model);
        c.change(w);
        EXPECT_EQ(heard.lines(), c.heard);
        EXPECT_EQ(w.shownRows(), c.rows);
    }
}

} // namespace

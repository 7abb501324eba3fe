// "Экспорт в Excel" of a list of 100,000 rows against opening that list, measured in the same run.
//
//   open     Dataset::open of the list and the grid showing it (what opening a list costs)
//   export   the grid's context-menu command: the save dialog (answered at once), the .xlsx
//            written with its progress dialog, the file put in place
//
// Prints the median of N runs of each and their ratio, and checks every run's file: every row is
// in it (counted in the workbook's sheet by Debian's Python) and the progress dialog was shown.
// Needs the throwaway cluster whose socket directory is in VELTRO_PGHOST (bench/export.sh starts one).
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/OutputDialogs.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace platform;

namespace {

constexpr int kRows = 100000;

// A list like the item list: text, whole numbers, money, quantities, dates and date-times.
const char* const kList = R"sql(select g as id,
  (array['Лист','Труба','Уголок','Швеллер','Профиль','Краска','Грунт','Стол','Стеллаж','Шкаф'])[1 + g % 10]
    || ' ' || (g * 7919 % 100000) as marka,
  'Вид номенклатуры ' || (1 + g % 20) as s_nom,
  date '2024-01-01' + g % 700 as d_date,
  timestamp '2024-01-01 08:00' + (g % 5000) * interval '17 minutes' as d_datetime,
  ((g % 997) * 1.37)::numeric(15,4) as price,
  round((g % 1000) / 7.0, 6)::numeric(28,6) as massa,
  g % 50 as cnt
from generate_series(1, 100000) g)sql";

// The save dialog answered with the bench's file.
class SaveTo : public ui::OutputDialogs {
public:
    QString path;
    QString saveFileName(const ui::SaveRequest&) override { return path; }
    bool choosePrinter(QPrinter&, const QString&) override { return false; }
};

// Counts the progress dialogs shown and whether they reached their end.
class ProgressWatch : public QObject {
public:
    int shown = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched))
            ++shown;
        return false;
    }
};

// The rows of the workbook's sheet, titles included.
int rowsInWorkbook(const QString& path)
{
    QProcess python;
    python.start("/usr/bin/python3", {"-c",
                                      "import sys, zipfile\n"
                                      "data = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml')\n"
                                      "print(data.count(b'<row '))\n",
                                      path});
    python.waitForFinished(120000);
    return python.readAllStandardOutput().trimmed().toInt();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString socket = qEnvironmentVariable("VELTRO_PGHOST");
    if (socket.isEmpty()) {
        std::fprintf(stderr, "VELTRO_PGHOST is not set (run bench/export.sh)\n");
        return 2;
    }
    QTemporaryDir dir;
    db::Connection connection;
    connection.open(db::ConnectionSettings::driver(socket, "postgres", "postgres", QString()));
    db::Dataset list(connection);
    list.setSql(QString::fromUtf8(kList));

    QWidget window;
    window.setWindowTitle("Номенклатура");
    auto* grid = new ui::Grid(&list);
    (new QVBoxLayout(&window))->addWidget(grid);
    grid->addColumn("id", "Код", 60);
    grid->addColumn("marka", "Марка", 220);
    grid->addColumn("s_nom", "Вид", 160);
    grid->addColumn("d_date", "Дата", 85);
    grid->addColumn("d_datetime", "Заведено", 130);
    grid->addColumn("price", "Цена", 90);
    grid->addColumn("massa", "Масса", 90);
    grid->addColumn("cnt", "Кол-во", 60);
    window.resize(1000, 600);
    window.show();
    QAction* toExcel = grid->actions().value(0);

    SaveTo save;
    ui::OutputDialogs::Scope dialogs(save);
    ProgressWatch watch;
    app.installEventFilter(&watch);

    std::vector<double> opens, exports;
    bool complete = true;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        list.close();
        list.open();
        grid->viewport()->repaint();
        QApplication::processEvents();
        opens.push_back(timer.nsecsElapsed() / 1e6);

        save.path = dir.filePath(QString("list-%1.xlsx").arg(run));
        const int shownBefore = watch.shown;
        timer.restart();
        toExcel->trigger();
        exports.push_back(timer.nsecsElapsed() / 1e6);

        const int rows = rowsInWorkbook(save.path);
        const bool dialog = watch.shown == shownBefore + 1;
        std::printf("run %d: open %8.1f ms, export %8.1f ms, %d rows in the file (%lld bytes), progress dialog %s\n",
                    run + 1, opens.back(), exports.back(), rows - 1, QFile(save.path).size(), dialog ? "shown" : "NOT shown");
        complete = complete && rows == kRows + 1 && dialog && list.recordCount() == kRows;
        QFile::remove(save.path);
    }
    const double open = median(opens), exported = median(exports);
    std::printf("\n\"Экспорт в Excel\" of %d rows x %d columns, median of %d runs\n", kRows,
                int(grid->model()->columnCount()), runs);
    std::printf("  opening the list: %8.1f ms\n", open);
    std::printf("  export to .xlsx:  %8.1f ms\n", exported);
    std::printf("  ratio:            %8.2f x the opening\n", exported / open);
    std::printf("  every file held every row and showed its progress dialog: %s\n", complete ? "yes" : "NO");
    return complete ? 0 : 1;
}

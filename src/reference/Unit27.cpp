/*
 * Edits one position (caption, description and department) in a modal card and saves it into the
 * positions dataset. The department lookup lists the card's own department dataset, which
 * OpenDepartments opens sorted by caption and which is closed when the card closes. addPosition
 * sets Tag 1 and clears the texts; changePosition sets Tag 0 and fills them with the given values.
 * The save inserts only when Tag is 1.
 */
#include "reference/Unit27.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm27> Form27;

namespace {

constexpr const char* kInsertPosition =
    R"sql(insert into hrms_staffpos.staffpos(s_caption, s_description, id_department)VALUES(:s_caption ,:s_description, :id_department))sql";
constexpr const char* kUpdatePosition =
    R"sql(UPDATE hrms_staffpos.staffpos SET s_caption=:s_caption, s_description=:s_description, id_department=:id_department where id=:id)sql";

constexpr const char* kDepartmentTable = "cmn_department.department";
constexpr const char* kByCaption = "s_caption ASC";

// Column sizes of the position table.
constexpr int kCaptionLength = 254;
constexpr int kDescriptionLength = 4000;

} // namespace

TForm27::TForm27(QWidget* parent)
    : Screen(parent), cb_department(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Ведение должностей"));
    cb_department.setTable(QString::fromLatin1(kDepartmentTable));

    ui::CardBuilder card(*this, QStringLiteral("Данные о позиции"));
    Edit1 = card.addEdit(QStringLiteral("Наименование"), kCaptionLength);
    Edit2 = card.addEdit(QStringLiteral("Описание"), kDescriptionLength);
    p_department = card.addLookup(QStringLiteral("Подразделение"));
    p_department->setList(&cb_department, QStringLiteral("id"), QStringLiteral("s_caption"));
    const auto buttons = card.finish(QSize(430, 146));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    fields_.text(Edit1, QStringLiteral("s_caption"), ui::CardFields::Required);
    // The description and department are bound with no rule given, unlike the required caption.
    fields_.text(Edit2, QStringLiteral("s_description"));
    fields_.key(p_department, QStringLiteral("id_department"));
    connectHandler(Button1, &QPushButton::clicked, this, &TForm27::Button1Click);
}

void TForm27::FormCreate()
{
    Screen::FormCreate();
    ui::installWheelKeys(*this, {p_department});
}

void TForm27::FormClose()
{
    cb_department.close();
}

void TForm27::OpenDepartments()
{
    // Sorted by caption, so the lookup offers departments in caption order.
    ui::openSorted(cb_department, QString::fromLatin1(kByCaption));
}

void TForm27::Button1Click()
{
    // Tag 1 inserts; Tag 0, as changePosition sets it, updates.
    ui::saveCard(*this, fields_, {kInsertPosition, kUpdatePosition, &dataModule->positions}, Tag == 1);
}

namespace reference {

bool addPosition()
{
    TForm27& card = *Form27;
    card.Tag = 1;
    // Opened before the cursor is moved to the first department below.
    card.OpenDepartments();
    card.Edit1->clear();
    card.Edit2->clear();
    // The department box keeps the department chosen last.
    card.cb_department.first();
    return card.showModal() == platform::ui::mrOk;
}

bool changePosition(const QString& caption, const QString& description, qint64 departmentId)
{
    TForm27& card = *Form27;
    card.Tag = 0;
    card.Edit1->setText(caption);
    card.Edit2->setText(description);
    // The departments are opened before the key is set, so the lookup already has its list when it
    // is given departmentId.
    card.OpenDepartments();
    card.p_department->setKeyValue(departmentId);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

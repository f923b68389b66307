#pragma once

#include "common/DocumentGuard.h"
#include "common/ui/SessionWindowSupport.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionOfButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListView.h"
#include "purchasing/PurchasingRefusal.h"
#include "purchasing/ReceiptAuthor.h"

#include <QPushButton>

#include <tuple>
#include <vector>

// What the purchasing windows read of the login, and how they run a write.
namespace purchasing::window_support {

using namespace common::window_support;

// The logged company and the stamp of a write now, for the supplier-invoice routines.
inline ReceiptAuthor receiptAuthor()
{
    return { empresa(), common::AuditStamp::fromSession() };
}

// A list with its columns (caption, width in pixels, alignment); width 0 hides the column.
inline platform::ListView* makeList(
    QWidget* parent, const QString& name, const std::vector<std::tuple<QString, int, Qt::Alignment>>& columns)
{
    auto* list = new platform::ListView(parent);
    list->setObjectName(name);
    for (const auto& [caption, width, alignment] : columns) {
        list->addColumn(caption, width, alignment);
        list->setColumnHidden(list->listModel()->columnCount() - 1, width == 0);
    }
    return list;
}

// A button with a caption of its own and a tool tip.
inline QPushButton* textButton(QWidget* parent, const QString& name, const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

// Twips of the designed widths, in pixels.
constexpr int px(int twips)
{
    return twips / 15;
}

// Runs a write; a refusal or a database failure is told under `failure`. Whether it ran.
template <typename Write> bool written(const QString& failure, Write&& write)
{
    try {
        write();
        return true;
    } catch (const PurchasingRefusal& refusal) {
        platform::tell(refusal.message(), refusal.title(),
            refusal.title() == QStringLiteral("ERRO.") ? platform::MessageIcon::Critical : platform::MessageIcon::Exclamation);
    } catch (const common::DocumentRefused& refused) {
        // Another workstation got there first.
        platform::tell(refused.message(), QStringLiteral("ATENÇÃO."), platform::MessageIcon::Exclamation);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(failure, error.userText());
    }
    return false;
}

} // namespace purchasing::window_support

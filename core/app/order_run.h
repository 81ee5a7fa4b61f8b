#pragma once
// One pack or unpack, made once by a batch run and once by each operation
// of a window. It owns the run's checking context (with the cursor of its
// walk over the model) and its reporter, and hands them with the device
// model (g_deviceInfo) to the pack or the unpack.

#include "check/check_engine.h"
#include "check/reporter.h"
#include "check/window_reporter.h"

#include <memory>

class OrderRun {
public:
    // A batch run: a report keeps the pending error text
    // (g_runOptions.m_strError).
    explicit OrderRun(CheckDirection direction);
    // A window's operation: a report goes to the dialog's message list and
    // the window's message box.
    OrderRun(CheckDirection direction, IMessageList& list, IMessageBox& box);
    OrderRun(const OrderRun&) = delete;
    OrderRun& operator=(const OrderRun&) = delete;

    CheckDirection Direction() const { return m_direction; }
    bool IsPack() const { return m_direction == CheckDirection::Pack; }
    CCheckEngine& Engine() { return m_engine; }
    const CCheckEngine& Engine() const { return m_engine; }
    ModelCursor& Cursor() { return m_engine.m_cursor; }
    Reporter& Reports() { return *m_pReporter; }

    // The pack (the document model check, then the packed file) or the
    // unpack over g_deviceInfo. Returns 1, or 0 after a report.
    int Operate();

private:
    CheckDirection m_direction;
    CCheckEngine m_engine;
    std::unique_ptr<Reporter> m_pReporter;
};

/*
 * The constructor used fixes where reports go; Operate then builds a short-lived packer or
 * unpacker over the same engine and reporter.
 */
#include "app/order_run.h"

#include "check/batch_reporter.h"
#include "model/device_info.h"
#include "pack/packer.h"
#include "pack/unpacker.h"

// The reporter is given m_engine, which is declared before it and so is built first and destroyed
// last.
OrderRun::OrderRun(CheckDirection direction)
    : m_direction(direction), m_pReporter(std::make_unique<BatchReporter>(m_engine, direction))
{
}

OrderRun::OrderRun(CheckDirection direction, IMessageList& list, IMessageBox& box)
    : m_direction(direction), m_pReporter(std::make_unique<WindowReporter>(m_engine, direction, list, box))
{
}

int OrderRun::Operate()
{
    if (IsPack()) {
        Packer packer(m_engine, g_deviceInfo, *m_pReporter);
        // A failed model check skips the packing, and the result becomes 0.
        return packer.CheckDocumentModels() && packer.PackDataFiles();
    }
    CUnpacker unpacker(m_engine, g_deviceInfo, *m_pReporter);
    return unpacker.UnpackDataFile();
}

#pragma once
// The question every reader of the checking context asks after each read
// of the engine's m_fileSource.

#include "check/check_engine.h"
#include "check/reporter.h"

// True when the read failed, which is then reported (ReportSourceReadError).
// Such a read returns what came before the failure as if the file ended
// there, so its text is not to be taken. Inline: it is asked for every
// line.
inline bool SourceReadFailed(const CCheckEngine& engine, Reporter& reporter)
{
    return engine.m_fileSource.HasReadError() && reporter.ReportSourceReadError();
}

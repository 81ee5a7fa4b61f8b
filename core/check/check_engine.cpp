#include "check/check_engine.h"

int WriteText(CRawOutputFile& file, const std::string& text)
{
    return file.Write(text);
}

int WriteTextLine(CRawOutputFile& file, const std::string& text)
{
    return file.WriteLineCrLf(text);
}

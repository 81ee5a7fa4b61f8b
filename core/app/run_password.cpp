#include "app/run_password.h"

#include "platform/secret_memory.h"
#include "state/run_state.h"

void StoreRunPassword(const std::string& password)
{
    platform::MakeProcessNotDumpable();
    platform::AssignSecret(g_runOptions.m_strSecurityPassword, password);
    g_runOptions.m_bSecurityPassword = 1;
}

void WipeRunPassword()
{
    platform::WipeString(g_runOptions.m_strSecurityPassword);
    g_runOptions.m_bSecurityPassword = 0;
}

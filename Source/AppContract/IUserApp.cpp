/*
 * Answers each call of the contract with Ok and keeps no state, so a value handed to a setter here
 * cannot be read back later.
 */
#include "IUserApp.h"

using Status = IUserApp::Status;
using Integer = IUserApp::Integer;

Status IUserAppDefault::HideGUI() { return Status::Ok; }
Status IUserAppDefault::ShowGUI() { return Status::Ok; }
Status IUserAppDefault::ApplyFunction(std::string&, std::string& result)
{
    // The string belongs to the caller and may still hold text from an earlier call, which would
    // otherwise pass for this call's result.
    result.clear();
    return Status::Ok;
}
Status IUserAppDefault::AppDataXMLFile(std::string& result)
{
    result.clear();
    return Status::Ok;
}
Status IUserAppDefault::SetInfoMode(bool) { return Status::Ok; }
Status IUserAppDefault::SetGUIObject(Integer&, Integer&, std::string&) { return Status::Ok; }
Status IUserAppDefault::GetGUIValue(Integer&, Integer&, std::string& result)
{
    result.clear();
    return Status::Ok;
}
Status IUserAppDefault::SetKorrin(IKorrin*) { return Status::Ok; }
Status IUserAppDefault::HighlightObject(Integer&) { return Status::Ok; }
Status IUserAppDefault::ClearObject(Integer&) { return Status::Ok; }
// Left and Top keep what the caller put in them; Ok does not mean they were filled in.
Status IUserAppDefault::GetObjectPosition(Integer&, Integer&, Integer&) { return Status::Ok; }
Status IUserAppDefault::GetObjectLayout(Integer&, Integer&, Integer&, Integer&, Integer&)
{
    return Status::Ok;
}
Status IUserAppDefault::TerminateGUI() { return Status::Ok; }

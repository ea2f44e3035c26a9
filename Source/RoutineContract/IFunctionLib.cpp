/*
 * Accepts any call text unread and reports success.
 */
#include "IFunctionLib.h"

korrin::contract::Status IFunctionLibDefault::ApplyFunction(std::string&, std::string& result)
{
    // A reused string may still hold an earlier answer.
    result.clear();
    return korrin::contract::Status::Ok;
}

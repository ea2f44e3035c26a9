/*
 * Answers each reported action with Status::Ok and leaves PropID and strValue as the caller passed
 * them.
 */
#include "IKorrin.h"

using korrin::contract::Integer;
using korrin::contract::Status;

Status IKorrinDefault::ObjectClicked(Integer) { return Status::Ok; }
Status IKorrinDefault::ObjectChanged(Integer, Integer&, std::string&) { return Status::Ok; }
Status IKorrinDefault::ObjectRightClicked(Integer) { return Status::Ok; }

#pragma once
// The framework's public headers in one include.
#include "ZuData.h"
#include "ZuIni.h"
#include "ZuInit.h"
#include "ZuLayout.h"
#include "ZuPlatform.h"
#include "ZuRand.h"
#include "ZuSandboxStore.h"
#include "ZuScissorStack.h"
#include "ZuStore.h"
#include "ZuText.h"
#include "ZuUtils.h"

// Form values for request bodies and queries. The encoding lives with the framework, whose server
// client encodes its requests the same way.
#pragma once

#include "orvCore/component/service/FormEncoding.h"

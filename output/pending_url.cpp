// The one web link a click in the output left for the next timer tick.
#include "output/pending_url.h"

PendingUrl pending_url;

/*
 * Holds one InsuranceLink for the whole process, which the windows read through InsuranceLinks.
 */
#include "data/insurance_link.h"

namespace qm {

InsuranceLink& InsuranceLinks() {
    static InsuranceLink links;
    return links;
}

bool InsuranceEnabled() {
    const InsuranceLink& link = InsuranceLinks();
    return link.InsuranceCount && link.InsuranceCount() > 0;
}

}  // namespace qm

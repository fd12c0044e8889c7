/*
 * Construction pushes the request onto a per-thread chain and destruction pops it, so requests on
 * one thread must end in reverse order of creation.
 */
#include "MustacheStopRequest.h"

#include <utility>

namespace {

thread_local const MustacheStopRequest* currentRequest = nullptr;

} // namespace

MustacheStopRequest::MustacheStopRequest(std::stop_token token, std::optional<Clock::time_point> deadline)
    : m_token(std::move(token)), m_deadline(deadline), m_previous(std::exchange(currentRequest, this))
{
}

MustacheStopRequest::~MustacheStopRequest()
{
    currentRequest = m_previous;
}

bool MustacheStopRequest::stopRequested() const
{
    // A passed deadline counts as stopping even when the token was never asked.
    return m_token.stop_requested() || (m_deadline && Clock::now() >= *m_deadline);
}

bool MustacheStopRequest::currentStopRequested()
{
    return currentRequest && currentRequest->stopRequested();
}

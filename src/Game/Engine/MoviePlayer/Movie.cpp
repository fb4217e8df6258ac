/*
 * Gives a movie's category link and playing flag to the property table and the archive exchange,
 * while playback itself is left to derived classes.
 */
#include "Game/Engine/MoviePlayer/Movie.h"

#include "Game/Engine/MoviePlayer/MovieCategory.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TMovie, TInstance, FACTORY_PRIORITY_MOVIE, 0);

TAV_PROPERTIES(TMovie) {
    TAV_PROPERTY(POINTER, "MovieCategory", GetMovieCategory, SetMovieCategory);
    TAV_PROPERTY(BOOLEAN, "IsPlaying", GetIsPlaying, SetIsPlaying);
}

TAV_IMPLEMENT_FIELDS(TMovie, TInstance);

template <class TArchive>
void TMovie::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "MovieCategory", m_pMovieCategory);
    // Only the flag is exchanged: reading it as true does not call Play.
    ExchangeNamedValue(pArchive, "IsPlaying", m_bIsPlaying);
}

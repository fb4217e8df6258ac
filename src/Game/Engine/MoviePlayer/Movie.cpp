#include "Game/Engine/MoviePlayer/Movie.h"

#include "Game/Engine/MoviePlayer/MovieCategory.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TMovie, TInstance, FACTORY_PRIORITY_MOVIE, 0);

TAV_PROPERTIES(TMovie) {
    TAV_PROPERTY(POINTER, "MovieCategory", GetMovieCategory, SetMovieCategory);
    TAV_PROPERTY(BOOLEAN, "IsPlaying", GetIsPlaying, SetIsPlaying);
}

template <class TArchive>
void TMovie::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "MovieCategory", m_pMovieCategory);
    ExchangeNamedValue(pArchive, "IsPlaying", m_bIsPlaying);
}

void TMovie::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

void TMovie::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ExchangeProperties(pReader);
}

void TMovie::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWrite(pSnapshot, m_pMovieCategory);
    SnapshotWrite(pSnapshot, m_bIsPlaying);
}

void TMovie::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    SnapshotRead(pSnapshot, m_pMovieCategory);
    SnapshotRead(pSnapshot, m_bIsPlaying);
}

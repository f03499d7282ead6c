/** Reading meets: the list, one meet whole, and the announcement that a meet changed. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { SportsAccess, SportsMeet, SportsMeetSummary } from './sportsTypes';

const HOUSE = 'id name color motto';
const ATHLETE = `id studentId firstName lastName name gender guestSchool bibNumber house { ${HOUSE} }`;
const SUMMARY = `id schoolId name description status isPublished isPublic startDate endDate venue coverImage
  eventCount completedEventCount standings { rank totalPoints gold silver bronze house { ${HOUSE} } }`;
const EVENT = `id meetId name category gender division description scheduledTime status maxParticipantsPerHouse
  resultUnit order entryCount resultCount heats { id name order status }
  entries { id lane heat { id name } athlete { ${ATHLETE} } }
  results { id entryId position value pointsEarned medal athlete { ${ATHLETE} } }`;
const VOTE_CATEGORY = `id name description isOpen whoCanVote totalVotes viewerVote tallies { count house { ${HOUSE} } }`;

export const GET_SPORTS_MEETS: TypedDocumentNode<{ mySportsAccess: SportsAccess; sportsMeets: SportsMeetSummary[] }> =
  gql`
    query GetSportsMeets {
      mySportsAccess { canSetup canOperate }
      sportsMeets { ${SUMMARY} }
    }
  `;

export const GET_SPORTS_MEET: TypedDocumentNode<
  { mySportsAccess: SportsAccess; sportsMeet: SportsMeet | null },
  { id: string }
> = gql`
  query GetSportsMeet($id: ID!) {
    mySportsAccess { canSetup canOperate }
    sportsMeet(id: $id) {
      ${SUMMARY}
      programme pointsTable countsTowardHouseCup linkedPostId invitedSchools { name abbreviation }
      houses { ${HOUSE} }
      events { ${EVENT} }
      athletes { ${ATHLETE} }
      voteCategories { ${VOTE_CATEGORY} }
    }
  }
`;

export const SPORTS_MEET_UPDATED: TypedDocumentNode<
  { sportsMeetUpdated: { meetId: string; kind: string; eventId?: string | null; at: string } },
  { meetId: string }
> = gql`
  subscription SportsMeetUpdated($meetId: ID!) {
    sportsMeetUpdated(meetId: $meetId) {
      meetId
      kind
      eventId
      at
    }
  }
`;

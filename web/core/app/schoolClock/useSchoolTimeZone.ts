import { gql, useQuery, type TypedDocumentNode } from '@apollo/client';
import { DEFAULT_SCHOOL_TIME_ZONE, knownTimeZone } from '@/core/format/schoolClock';

export const SCHOOL_TIME_ZONE: TypedDocumentNode<{ schoolDayToday: { date: string; timeZone: string } }> = gql`
  query SchoolTimeZone {
    schoolDayToday {
      date
      timeZone
    }
  }
`;

/**
 * The zone the signed-in user's school keeps time in, as its server names it; the server's default
 * until it has answered (and while it cannot be reached).
 */
export function useSchoolTimeZone(enabled = true): string {
  const { data } = useQuery(SCHOOL_TIME_ZONE, { skip: !enabled, fetchPolicy: 'cache-first', errorPolicy: 'ignore' });
  const zone = data?.schoolDayToday?.timeZone;
  return zone ? knownTimeZone(zone) : DEFAULT_SCHOOL_TIME_ZONE;
}

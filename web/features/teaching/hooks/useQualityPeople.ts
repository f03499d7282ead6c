import { useQuery } from '@apollo/client';
import { TEACHING_QUALITY_PEOPLE, type QualityPerson } from '../api/qualityObservations';

/** The people a lead may observe or give a follow-up to (the server answers a non-lead with only themselves). */
export function useQualityPeople(): QualityPerson[] {
  const people = useQuery<{ teachingQualityPeople: QualityPerson[] }>(TEACHING_QUALITY_PEOPLE, {
    fetchPolicy: 'cache-and-network',
  });
  return people.data?.teachingQualityPeople ?? [];
}

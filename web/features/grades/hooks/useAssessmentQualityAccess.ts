import { useQuery } from '@apollo/client';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { MY_ASSESSMENT_QUALITY_ACCESS } from '../api/reportChecks';

/** Whether the results checks are offered: online, and the server says so for this user. */
export function useAssessmentQualityAccess(): { enabled: boolean; isLead: boolean } {
  const isOnline = useOnlineStatus();
  const { data } = useQuery(MY_ASSESSMENT_QUALITY_ACCESS, { skip: !isOnline, fetchPolicy: 'no-cache' });
  const access = data?.myAssessmentQualityAccess;
  return { enabled: isOnline && access?.enabled === true, isLead: isOnline && access?.isLead === true };
}

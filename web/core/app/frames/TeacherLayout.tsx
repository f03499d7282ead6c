import { useMemo } from 'react';
import { useStaffAdminScreens } from '@/core/app/permissions/useStaffAdminScreens';
import { useTeacherScopeRefresh } from '@/core/app/permissions/useTeacherScopeRefresh';
import { OptionalScreen } from '@/core/app/routes/RegisteredScreen';
import { TEACHER_FRAME } from './frameRecords';
import { FrameStatusLine } from './FrameStatusLine';
import { MainPage } from './MainPage';
import { teacherNav } from './navigation';
import { RoleNav } from './RoleNav';
import { useFrameRecord } from './useFrameRecord';

/** A teacher's frame. */
export function TeacherLayout() {
  const { record } = useFrameRecord(TEACHER_FRAME);
  useTeacherScopeRefresh(record);
  const { screens } = useStaffAdminScreens('teacher');
  const entries = useMemo(
    () => teacherNav(record?.classSectionId, screens.length > 0),
    [record?.classSectionId, screens.length],
  );
  const image = typeof record?.image === 'string' ? record.image : null;
  return (
    <>
      <MainPage nav={<RoleNav entries={entries} />} src={image} />
      <OptionalScreen name="ScheduledBackup" props={{ enabled: Boolean(record?.id) }} />
      <FrameStatusLine />
    </>
  );
}

export default TeacherLayout;

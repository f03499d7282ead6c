import { useMemo } from 'react';
import { useScheduledBackup } from '@/features/backups/hooks/useScheduledBackup';
import { useStaffAdminScreens } from '@/core/app/permissions/useStaffAdminScreens';
import { useTeacherScopeRefresh } from '@/core/app/permissions/useTeacherScopeRefresh';
import { TEACHER_FRAME } from './frameRecords';
import { FrameStatusLine } from './FrameStatusLine';
import { MainPage } from './MainPage';
import { teacherNav } from './navigation';
import { RoleNav } from './RoleNav';
import { useFrameRecord } from './useFrameRecord';

/** A teacher's frame. */
export function TeacherLayout() {
  const { record } = useFrameRecord(TEACHER_FRAME);
  useScheduledBackup(Boolean(record?.id));
  useTeacherScopeRefresh(record);
  const { screens } = useStaffAdminScreens('teacher');
  const entries = useMemo(() => teacherNav(record?.classSectionId, screens.length > 0), [record?.classSectionId, screens.length]);
  const image = typeof record?.image === 'string' ? record.image : null;
  return (
    <>
      <MainPage nav={<RoleNav entries={entries} />} src={image} />
      <FrameStatusLine />
    </>
  );
}

export default TeacherLayout;

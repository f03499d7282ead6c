import { useMemo } from 'react';
import { useStaffAdminScreens } from '@/core/app/permissions/useStaffAdminScreens';
import { STAFF_FRAME } from './frameRecords';
import { FrameStatusLine } from './FrameStatusLine';
import { MainPage } from './MainPage';
import { staffNav } from './navigation';
import { RoleNav } from './RoleNav';
import { useFrameRecord } from './useFrameRecord';

/** A non-teaching staff member's frame: no scheduled backup, the staff keep no synced stores. */
export function NonTeachingStaffLayout() {
  const { record } = useFrameRecord(STAFF_FRAME);
  const { screens } = useStaffAdminScreens('staff');
  const entries = useMemo(() => staffNav(screens.length > 0), [screens.length]);
  const image = typeof record?.image === 'string' ? record.image : null;
  return (
    <>
      <MainPage nav={<RoleNav entries={entries} />} src={image} />
      <FrameStatusLine />
    </>
  );
}

export default NonTeachingStaffLayout;

import { StaffListPage } from './StaffListPage';
import { NON_TEACHING_STAFF_KIND } from '../utils/staffKinds';

/** The administrator's non-teaching staff list. */
export function NonTeachingStaffList() {
  return <StaffListPage kind={NON_TEACHING_STAFF_KIND} />;
}

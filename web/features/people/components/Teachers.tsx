import { StaffListPage } from './StaffListPage';
import { TEACHERS_KIND } from '../utils/staffKinds';

/** The administrator's teachers list. */
export function Teachers() {
  return <StaffListPage kind={TEACHERS_KIND} />;
}

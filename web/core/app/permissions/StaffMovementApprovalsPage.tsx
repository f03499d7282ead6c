import { RegisteredScreen } from '@/core/app/routes/RegisteredScreen';
import styles from './StaffAdmin.module.css';

/** The delegated movement approvals: the attendance area's approvals list under a heading of its own. */
export function StaffMovementApprovalsPage() {
  return (
    <div className={styles.page}>
      <h1 className={styles.heading}>Movement Approvals</h1>
      <p className={styles.hint}>Approve, or decline with a reason. Staff are told of your answer.</p>
      <RegisteredScreen name="MovementApprovals" />
    </div>
  );
}

export default StaffMovementApprovalsPage;

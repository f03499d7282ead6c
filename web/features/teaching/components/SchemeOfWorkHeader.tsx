import { KitBadge, KitButton, type KitTone } from '@/core/ui/compact/kit';
import { schemeProgress, schemeStatusLabel, signOffButton, type SchemeOfWork } from '../utils/schemeOfWork';
import { CoAuthorChips } from './CoAuthorChips';
import styles from './SchemeOfWork.module.css';

const STATUS_TONES: Readonly<Record<string, KitTone>> = {
  DRAFT: 'muted',
  PENDING_ADMIN_APPROVAL: 'warn',
  REVISION_REQUESTED: 'bad',
  APPROVED: 'ok',
};

export interface SchemeOfWorkHeaderProps {
  scheme: SchemeOfWork;
  mySignOffStatus: boolean | null;
  onSignOff: () => void;
  signingOff: boolean;
  isOnline: boolean;
  pendingOfflineCount?: number;
}

/** The open scheme's name, status, progress, co-authors and the teacher's sign-off. */
export function SchemeOfWorkHeader({
  scheme,
  mySignOffStatus,
  onSignOff,
  signingOff,
  isOnline,
  pendingOfflineCount = 0,
}: SchemeOfWorkHeaderProps) {
  const progress = schemeProgress(scheme, pendingOfflineCount);
  const button = signOffButton(scheme, mySignOffStatus, signingOff, isOnline);
  return (
    <section className={styles.header} aria-label="Scheme of work">
      <div className={styles.headerTop}>
        <h2>{scheme.displayName}</h2>
        <KitBadge tone={STATUS_TONES[scheme.status] ?? 'muted'}>{schemeStatusLabel(scheme.status)}</KitBadge>
      </div>
      <div
        className={styles.bar}
        role="progressbar"
        aria-label="Weeks completed"
        aria-valuenow={progress.percent}
        aria-valuemin={0}
        aria-valuemax={100}
      >
        <div className={styles.barFill} style={{ width: `${progress.percent}%` }} />
      </div>
      <span className={styles.muted}>{progress.label}</span>
      <div className={styles.headerTop}>
        <CoAuthorChips coAuthors={scheme.coAuthors ?? []} />
        {button && (
          <KitButton disabled={button.disabled} onClick={onSignOff}>
            {button.label}
          </KitButton>
        )}
      </div>
    </section>
  );
}

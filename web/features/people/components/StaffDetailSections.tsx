import {
  mdiAccountOff,
  mdiAlertOutline,
  mdiBriefcaseOutline,
  mdiCardAccountDetailsOutline,
  mdiCalendarCheck,
  mdiCash,
  mdiCertificate,
  mdiFileDocumentOutline,
  mdiMapMarker,
  mdiRefresh,
  mdiTrophyOutline,
} from '@mdi/js';
import { Icon } from '@mdi/react';
import type { ReactNode } from 'react';
import { useNavigate } from 'react-router-dom';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { Button } from '@/core/ui/kit/Button';
import { ExternalLink } from '@/core/ui/links/ExternalLink';
import {
  dateTimeText,
  dayText,
  licenceExpiryNote,
  maskAccountNumber,
  openableUrl,
  recentAttendanceList,
  type StaffRecord,
} from '../utils/staffDetail';
import { RemoveStaffButton } from './RemoveStaffButton';
import { StaffEmailConfirmation } from './StaffEmailConfirmation';
import { DetailChip, DetailField, DetailSection } from './StaffDetailParts';
import styles from './StaffDetailSections.module.css';

type Rec = Record<string, unknown>;

/** A record's nested object, list or text, each empty when absent or of another kind. */
export const objectOf = (value: unknown): Rec =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as Rec) : {};
export const listOf = (value: unknown): Rec[] => (Array.isArray(value) ? (value as Rec[]) : []);
export const textOf = (value: unknown) => (value === undefined || value === null ? '' : String(value));

export { ExternalLink };

/** A licence expiry date, marked when it has passed or comes within sixty days; empty without a valid date. */
export function expiryValue(value: unknown, now = Date.now()): ReactNode {
  const note = licenceExpiryNote(value, now);
  if (!note) return '';
  return (
    <span className={note.tone === 'plain' ? undefined : styles[note.tone]} data-tone={note.tone}>
      {dayText(value)}
      {note.suffix}
    </span>
  );
}

/** The page states before a record is shown: loading, or nothing found with the way back. */
export function StaffNotFound({ text }: { text: string }) {
  const navigate = useNavigate();
  return (
    <div className={styles.notFound}>
      <Icon path={mdiAccountOff} size={2} aria-hidden="true" />
      <p>{text}</p>
      <Button onClick={() => navigate(-1)}>Go back</Button>
    </div>
  );
}

export interface TopBarProps {
  shown: StaffRecord;
  isOnline: boolean;
  refetching: boolean;
  serverLoading: boolean;
  onRefresh: () => void;
  onEdit: () => void;
  editDisabled: boolean;
}

/** Connection chip, Refresh, Edit and the removal. */
export function StaffDetailTopBar({
  shown,
  isOnline,
  refetching,
  serverLoading,
  onRefresh,
  onEdit,
  editDisabled,
}: TopBarProps) {
  return (
    <div className={styles.topBar}>
      <DetailChip tone={isOnline ? 'green' : 'amber'}>{isOnline ? 'Online' : 'Offline'}</DetailChip>
      <Button onClick={onRefresh} disabled={refetching}>
        <Icon path={mdiRefresh} size={0.7} spin={serverLoading} aria-hidden="true" /> Refresh
      </Button>
      <Button onClick={onEdit} disabled={editDisabled}>
        Edit
      </Button>
      <RemoveStaffButton staff={{ ...shown, isActive: shown.isActive === 0 ? false : shown.isActive }} />
    </div>
  );
}

/** The warning of a failed refresh and the soft-deletion notice. */
export function StaffDetailBanners({ error, deletedText }: { error: { message: string } | null; deletedText: string }) {
  return (
    <>
      {error && (
        <p className={styles.warning} role="alert">
          <Icon path={mdiAlertOutline} size={0.7} aria-hidden="true" />{' '}
          {`Live data could not be refreshed (${error.message}). Showing the last synced copy.`}
        </p>
      )}
      {deletedText && (
        <p className={styles.deleted} role="status">
          {deletedText}
        </p>
      )}
    </>
  );
}

const STATUS_TONES: Record<string, 'green' | 'red'> = { APPROVED: 'green', DISAPPROVED: 'red' };

/** The picture or initials, the name, the e-mail and the chips every staff header starts with. */
export function StaffHeader({ shown, chips, aside }: { shown: StaffRecord; chips: ReactNode; aside?: ReactNode }) {
  const initials = `${textOf(shown.firstName).charAt(0)}${textOf(shown.lastName).charAt(0)}`.toUpperCase();
  const picture = openableUrl(shown.image);
  const status = textOf(shown.status);
  const active = shown.isActive === true || shown.isActive === 1;
  return (
    <header className={styles.header}>
      {picture ? (
        <img className={styles.avatar} src={picture} alt="" />
      ) : (
        <span className={styles.avatar} aria-hidden="true">
          {initials}
        </span>
      )}
      <div className={styles.identity}>
        <h1 className={styles.name}>{formatPersonName(shown)}</h1>
        <span>{textOf(shown.email)}</span>
        <div className={styles.chips}>
          {status && <DetailChip tone={STATUS_TONES[status] ?? 'amber'}>{status}</DetailChip>}
          <DetailChip tone={active ? 'green' : 'red'}>{active ? 'Active' : 'Inactive'}</DetailChip>
          {chips}
        </div>
      </div>
      {aside && <div className={styles.aside}>{aside}</div>}
    </header>
  );
}

export function AddressSection({ shown }: { shown: StaffRecord }) {
  const address = objectOf(shown.address);
  const coordinates = objectOf(shown.addressCoordinates);
  const contact = objectOf(shown.emergencyContact);
  const hasCoordinates = coordinates.lat != null && coordinates.lng != null;
  return (
    <DetailSection icon={mdiMapMarker} title="Address & Emergency Contact">
      <div className={styles.grid}>
        <DetailField label="Street" value={textOf(address.street)} />
        <DetailField label="City" value={textOf(address.city)} />
        <DetailField label="State" value={textOf(address.state)} />
        <DetailField label="Country" value={textOf(address.country)} />
        <DetailField label="Zip" value={textOf(address.zip)} />
        <DetailField label="Postal code" value={textOf(address.postalCode)} />
        <DetailField
          label="Coordinates"
          value={hasCoordinates ? `${String(coordinates.lat)}, ${String(coordinates.lng)}` : ''}
          mono
        />
      </div>
      <hr className={styles.divider} />
      <div className={styles.grid}>
        <DetailField label="Emergency contact name" value={textOf(contact.name)} />
        <DetailField label="Relationship" value={textOf(contact.relationship)} />
        <DetailField label="Phone" value={textOf(contact.phone)} />
        <DetailField label="Email" value={textOf(contact.email)} />
        <DetailField label="Address" value={textOf(contact.address)} />
      </div>
    </DetailSection>
  );
}

export function FinancialSection({ shown }: { shown: StaffRecord }) {
  const bank = objectOf(shown.bankDetails);
  return (
    <DetailSection icon={mdiCash} title="Financial">
      <div className={styles.grid}>
        <DetailField label="Account name" value={textOf(bank.accountName)} />
        <DetailField label="Account number" value={maskAccountNumber(bank.accountNumber)} mono />
        <DetailField label="Bank name" value={textOf(bank.bankName)} />
      </div>
    </DetailSection>
  );
}

/** One entry of a list section: its title, a line under it and an optional link. */
function ListEntry({ title, line, link }: { title: ReactNode; line?: ReactNode; link?: ReactNode }) {
  return (
    <li className={styles.entry}>
      <div>
        <strong>{title}</strong>
        {line && <div className={styles.line}>{line}</div>}
      </div>
      {link}
    </li>
  );
}

function EntryList({ empty, children }: { empty: string; children: ReactNode[] }) {
  if (!children.length) return <p className={styles.empty}>{empty}</p>;
  return <ul className={styles.list}>{children}</ul>;
}

export function DocumentsSection({ shown, withIdNumber }: { shown: StaffRecord; withIdNumber: boolean }) {
  const validId = objectOf(shown.validId);
  const idImage = openableUrl(validId.image);
  return (
    <DetailSection icon={mdiFileDocumentOutline} title="Identification & Documents">
      <h4 className={styles.subheading}>Government-issued ID</h4>
      <div className={styles.grid}>
        <DetailField label="ID name/type" value={textOf(validId.name)} />
        {withIdNumber && <DetailField label="ID number" value={textOf(validId.id)} mono />}
        <DetailField
          label="ID image"
          value={idImage ? <ExternalLink url={idImage}>View</ExternalLink> : <span>Not provided</span>}
        />
      </div>
      <hr className={styles.divider} />
      <h4 className={styles.subheading}>Uploaded documents</h4>
      <EntryList empty="No documents uploaded">
        {listOf(shown.documents).map((doc, i) => {
          const fileType = textOf(doc.fileType);
          const expires = dayText(doc.expiryDate);
          const line = `${titleCase(textOf(doc.type)) || 'Document'}${fileType ? ` · ${fileType.toUpperCase()}` : ''}${
            expires ? ` · Expires ${expires}` : ''
          }`;
          return (
            <ListEntry
              key={textOf(doc.id) || i}
              title={textOf(doc.name)}
              line={line}
              link={<ExternalLink url={doc.url}>Open</ExternalLink>}
            />
          );
        })}
      </EntryList>
    </DetailSection>
  );
}

export function CertificationsSection({ shown }: { shown: StaffRecord }) {
  const certifications = listOf(shown.certifications).map(textOf);
  const duties = listOf(shown.assignedDuties).map(textOf);
  const permissions = listOf(shown.permissions).map(textOf);
  const chips = (values: string[], tone: 'default' | 'teal' | 'accent', empty: string, title = false) =>
    values.length ? (
      <div className={styles.chips}>
        {values.map((value) => (
          <DetailChip key={value} tone={tone}>
            {title ? titleCase(value) : value}
          </DetailChip>
        ))}
      </div>
    ) : (
      <p className={styles.empty}>{empty}</p>
    );
  return (
    <DetailSection icon={mdiCertificate} title="Certifications, Duties & Permissions">
      <h4 className={styles.subheading}>Certifications</h4>
      {chips(certifications, 'default', 'No certifications on file')}
      <h4 className={styles.subheading}>Assigned duties</h4>
      {chips(duties, 'teal', 'No assigned duties', true)}
      <h4 className={styles.subheading}>System permissions</h4>
      {chips(permissions, 'accent', 'No elevated permissions granted', true)}
    </DetailSection>
  );
}

export function AwardsSection({ note }: { note: string }) {
  return (
    <DetailSection icon={mdiTrophyOutline} title="Awards & Recognition" note={note}>
      <p className={styles.empty}>No award data available for staff records</p>
    </DetailSection>
  );
}

export function AttendanceSection({ shown }: { shown: StaffRecord }) {
  const { shown: records, countText } = recentAttendanceList(listOf(shown.attendanceRecords));
  return (
    <DetailSection icon={mdiCalendarCheck} title="Attendance & Performance Reviews">
      <h4 className={styles.subheading}>
        Recent attendance
        {countText}
      </h4>
      <EntryList empty="No attendance records">
        {records.map((record, i) => {
          const signedIn = dateTimeText(record.signInTime);
          const line = `${textOf(record.status)}${record.late ? ' · Late' : ''}${
            record.earlyDeparture ? ' · Early departure' : ''
          }${signedIn ? ` · In ${signedIn}` : ''}`;
          return <ListEntry key={textOf(record.id) || i} title={dayText(record.date)} line={line} />;
        })}
      </EntryList>
      <h4 className={styles.subheading}>Performance reviews</h4>
      <EntryList empty="No performance reviews on file">
        {listOf(shown.performanceReviews).map((review, i) => (
          <ListEntry
            key={textOf(review.id) || i}
            title={textOf(review.review)}
            line={dayText(review.createdAt, true)}
          />
        ))}
      </EntryList>
    </DetailSection>
  );
}

/** Identity and contact of either kind; a teacher's carries the role. */
export function IdentitySection({
  shown,
  idLabel,
  isOnline,
  withRole,
}: {
  shown: StaffRecord;
  idLabel: string;
  isOnline: boolean;
  withRole: boolean;
}) {
  return (
    <DetailSection icon={mdiCardAccountDetailsOutline} title="Identity & Contact">
      <div className={styles.grid}>
        <DetailField label={idLabel} value={textOf(shown.id)} mono />
        <DetailField label="First name" value={titleCase(textOf(shown.firstName))} />
        <DetailField label="Last name" value={titleCase(textOf(shown.lastName))} />
        <DetailField label="Email" value={textOf(shown.email)} />
        <DetailField label="Phone" value={textOf(shown.phone)} />
        <DetailField label="Date of birth" value={dayText(shown.dob)} />
        <DetailField label="Sex" value={titleCase(textOf(shown.sex))} />
        {withRole && <DetailField label="Role" value={textOf(shown.role)} />}
        <DetailField label="School" value={textOf(objectOf(shown.school).name)} />
      </div>
      {isOnline && <StaffEmailConfirmation staffId={textOf(shown.id)} />}
    </DetailSection>
  );
}

/** Employment of either kind; a teacher's adds department and specialization. */
export function EmploymentSection({ shown, children }: { shown: StaffRecord; children?: ReactNode }) {
  return (
    <DetailSection icon={mdiBriefcaseOutline} title="Employment">
      <div className={styles.grid}>
        <DetailField label="Employment date" value={dayText(shown.employmentDate)} />
        <DetailField label="Employment type" value={titleCase(textOf(shown.employmentType))} />
        <DetailField label="Salary" value={textOf(shown.salary)} />
        <DetailField label="Experience (years)" value={textOf(shown.experienceYears)} />
        <DetailField label="Qualification" value={textOf(shown.qualification)} />
        {children}
      </div>
    </DetailSection>
  );
}

/** The two-column body of a detail page. */
export function StaffDetailGrid({ children }: { children: ReactNode }) {
  return <div className={styles.sections}>{children}</div>;
}

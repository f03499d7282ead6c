import { mdiAccountNetworkOutline, mdiCardBulletedOutline, mdiDatabaseOutline, mdiToolboxOutline } from '@mdi/js';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { Spinner } from '@/core/ui/kit/Spinner';
import { GET_NON_TEACHING_STAFF_DETAIL } from '../api/nonTeachingStaff';
import { useStaffDetail } from '../hooks/useStaffDetail';
import {
  dateTimeText,
  dayText,
  deletionNotice,
  mergeNonTeachingRecord,
  storedNonTeachingCopy,
  type StaffRecord,
} from '../utils/staffDetail';
import { DetailChip, DetailField, DetailSection } from './StaffDetailParts';
import {
  AddressSection,
  AttendanceSection,
  AwardsSection,
  EmploymentSection,
  IdentitySection,
  listOf,
  objectOf,
  textOf,
  CertificationsSection,
  DocumentsSection,
  expiryValue,
  FinancialSection,
  StaffDetailBanners,
  StaffDetailGrid,
  StaffDetailTopBar,
  StaffHeader,
  StaffNotFound,
} from './StaffDetailSections';
import styles from './StaffDetailSections.module.css';

export const STAFF_AWARDS_NOTE =
  "Awards are not yet tracked for staff records in this schema — Award.applicableTo does include NON_TEACHING_STAFF as a category, but there's no awards relation on the NonTeachingStaff model itself yet. This section will populate automatically once that's added.";

/** A supervisor or report: the name and what kind of staff member they are. */
function PersonChip({ person }: { person: Record<string, unknown> }) {
  return (
    <DetailChip tone="teal">
      {formatPersonName(person)} · {person.staffType === 'Teacher' ? 'Teacher' : 'Non-Teaching Staff'}
    </DetailChip>
  );
}

function SupervisionSection({ shown }: { shown: StaffRecord }) {
  const supervisor = objectOf(shown.supervisor);
  const reports = listOf(shown.subordinates);
  return (
    <DetailSection icon={mdiAccountNetworkOutline} title="Role & Supervision">
      <div className={styles.grid}>
        <DetailField label="Role" value={titleCase(textOf(shown.role))} />
        <DetailField label="Role category" value={titleCase(textOf(shown.roleCategory))} />
        <DetailField label="Department" value={titleCase(textOf(shown.department))} />
        <DetailField label="Shift" value={titleCase(textOf(shown.shift))} />
      </div>
      <hr className={styles.divider} />
      <h4 className={styles.subheading}> Supervisor</h4>
      {supervisor.id ? (
        <div className={styles.chips}>
          <PersonChip person={supervisor} />
        </div>
      ) : (
        <p className={styles.empty}>No supervisor assigned</p>
      )}
      <hr className={styles.divider} />
      <h4 className={styles.subheading}>
        {' Direct reports'}
        {reports.length ? ` (${reports.length})` : ''}
      </h4>
      {reports.length ? (
        <div className={styles.chips}>
          {reports.map((person, i) => (
            <PersonChip key={textOf(person.id) || i} person={person} />
          ))}
        </div>
      ) : (
        <p className={styles.empty}>No direct reports</p>
      )}
    </DetailSection>
  );
}

function EquipmentSection({ shown }: { shown: StaffRecord }) {
  const items = listOf(shown.assignedEquipment);
  return (
    <DetailSection icon={mdiToolboxOutline} title="Assigned Equipment">
      {items.length ? (
        <ul className={styles.list}>
          {items.map((item, i) => {
            const assigned = dayText(item.assignedDate);
            return (
              <li key={textOf(item.id) || i}>
                <strong>{textOf(item.name)}</strong>
                <div className={styles.line}>
                  {item.serialNumber ? `S/N: ${textOf(item.serialNumber)}` : 'No serial number'}
                  {assigned ? ` · Assigned ${assigned}` : ''}
                </div>
              </li>
            );
          })}
        </ul>
      ) : (
        <p className={styles.empty}>No equipment assigned</p>
      )}
    </DetailSection>
  );
}

/** Everything the school holds about one non-teaching staff member, read-only. */
export function AdminNonTeachingStaffDetail() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const detail = useStaffDetail({
    id,
    localStore: 'non_teaching_staff_with_details',
    query: GET_NON_TEACHING_STAFF_DETAIL,
    store: 'non_teaching_staff',
    dataKey: 'nonTeachingStaff',
    pickForDB: storedNonTeachingCopy,
    merge: mergeNonTeachingRecord,
  });
  const { shown, isOnline } = detail;

  if (!id) return <p>No staff member was specified.</p>;
  if (!shown) {
    if (detail.loading) return <Spinner message="Loading staff record…" />;
    return (
      <StaffNotFound
        text={
          isOnline
            ? 'This staff member could not be found.'
            : "No local record for this staff member, and you're offline."
        }
      />
    );
  }

  const licence = objectOf(shown.license);
  return (
    <div className={styles.page}>
      <StaffDetailTopBar
        shown={shown}
        isOnline={isOnline}
        refetching={detail.refetching}
        serverLoading={detail.serverLoading}
        onRefresh={detail.refresh}
        onEdit={() => navigate(adminLinks.editNonTeachingStaff(id))}
        editDisabled={false}
      />
      <StaffDetailBanners
        error={detail.error}
        deletedText={shown.deleted ? deletionNotice('staff', shown.deletedAt) : ''}
      />
      <StaffHeader
        shown={shown}
        chips={
          <>
            {shown.role != null && <DetailChip tone="teal">{titleCase(textOf(shown.role))}</DetailChip>}
            {shown.roleCategory != null && <DetailChip>{titleCase(textOf(shown.roleCategory))}</DetailChip>}
          </>
        }
      />
      <StaffDetailGrid>
        <IdentitySection shown={shown} idLabel="Staff ID" isOnline={isOnline} withRole={false} />
        <AddressSection shown={shown} />
        <EmploymentSection shown={shown} />
        <SupervisionSection shown={shown} />
        <EquipmentSection shown={shown} />
        <DetailSection icon={mdiCardBulletedOutline} title="License">
          <div className={styles.grid}>
            <DetailField label="License number" value={textOf(licence.number)} />
            <DetailField label="License type" value={textOf(licence.type)} />
            <DetailField label="Expiry" value={expiryValue(licence.expiryDate)} />
          </div>
        </DetailSection>
        <FinancialSection shown={shown} />
        <DocumentsSection shown={shown} withIdNumber={false} />
        <CertificationsSection shown={shown} />
        <AwardsSection note={STAFF_AWARDS_NOTE} />
        <AttendanceSection shown={shown} />
        <DetailSection icon={mdiDatabaseOutline} title="System & Audit">
          <div className={styles.grid}>
            <DetailField label="Record ID" value={textOf(shown.id)} mono />
            <DetailField label="Staff type" value="NonTeachingStaff" />
            <DetailField label="Last updated" value={dateTimeText(shown.updatedAt)} />
            <DetailField label="Last login" value={dateTimeText(shown.lastLogin)} />
            <DetailField label="Push-enabled devices" value={String(shown.pushSubscriptionCount ?? 0)} />
          </div>
        </DetailSection>
      </StaffDetailGrid>
    </div>
  );
}

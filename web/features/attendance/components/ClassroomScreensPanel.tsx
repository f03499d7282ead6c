import { useMutation, useQuery } from '@apollo/client';
import { errorText } from '@/core/data/errors';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CREATE_CLASSROOM_DEVICE, SCHOOL_DEVICES_FOR_CLASSROOM, type SchoolDevice } from '../api/lessonCheckIn';
import { kioskPath } from '../utils/kioskLink';
import styles from './CheckInPanels.module.css';

export interface ClassroomScreensPanelProps {
  classSectionId: string;
  schoolId: string;
  label: string;
}

function DeviceRow({ device }: { device: SchoolDevice }) {
  const notify = useNotify();
  const link = kioskPath(device.key);
  const copy = () =>
    navigator.clipboard.writeText(link).then(
      () => notify('success', 'Copied.'),
      // A refused clipboard leaves the link on screen to copy by hand.
      () => undefined,
    );
  return (
    <div className={styles.device}>
      <strong>{device.label || 'Classroom screen'}</strong>
      <span className={kitStyles.hint}>
        {device.lastSeenAt ? `Last on ${new Date(device.lastSeenAt).toLocaleString()}` : 'Not opened yet'}
      </span>
      <div className={styles.row}>
        <code className={styles.link}>{link}</code>
        <KitButton kind="ghost" onClick={() => void copy()}>
          Copy link
        </KitButton>
      </div>
    </div>
  );
}

/** The class's classroom screens, each with the link to open on it, and the button that sets one up. */
export function ClassroomScreensPanel({ classSectionId, schoolId, label }: ClassroomScreensPanelProps) {
  const notify = useNotify();
  const devices = useQuery(SCHOOL_DEVICES_FOR_CLASSROOM, { variables: { schoolId }, fetchPolicy: 'no-cache' });
  const [create, creating] = useMutation(CREATE_CLASSROOM_DEVICE);
  const mine = (devices.data?.schoolDevices ?? []).filter(
    (device) => device.type === 'CLASSROOM' && device.classSection?.id === classSectionId,
  );

  const setUp = async () => {
    try {
      await create({
        variables: {
          input: { school: schoolId, label: `${label} screen`, type: 'CLASSROOM', classSection: classSectionId },
        },
      });
      await devices.refetch();
      notify('success', 'Classroom screen set up.');
    } catch (failure) {
      notify('error', errorText(failure, "Couldn't set up the screen."));
    }
  };

  let body;
  if (devices.error) body = <p className={kitStyles.error}>{devices.error.message}</p>;
  else if (devices.loading && !devices.data) body = <p>Loading…</p>;
  else body = mine.map((device) => <DeviceRow key={device.id} device={device} />);

  return (
    <section className={styles.panel} aria-label="Classroom screens">
      <h3>Classroom screens</h3>
      <p className={kitStyles.hint}>
        A PC, tablet or TV in the classroom running QEN, showing a code that changes every 30 seconds. A photo of it is
        useless a minute later, so it proves the teacher is in the room. Open the page below on that screen and leave it
        open.
      </p>
      {body}
      <div>
        <KitButton onClick={() => void setUp()} disabled={creating.loading}>
          {creating.loading ? 'Setting up…' : mine.length ? 'Add another screen' : 'Set up a screen'}
        </KitButton>
      </div>
    </section>
  );
}

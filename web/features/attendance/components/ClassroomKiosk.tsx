import { useQuery } from '@apollo/client';
import { CLASSROOM_CODE_STEP_SECONDS, classroomCodeCounter, classroomScanText } from '@qen/contract';
import { useEffect, useState } from 'react';
import { useParams } from 'react-router-dom';
import { errorCode } from '@/core/data/errors';
import { qrCodeDataUrl } from '@/core/ui/images/qrCode';
import { CLASSROOM_DEVICE_INFO } from '../api/lessonCheckIn';
import { kioskCheckInCode, secondsLeft } from '../utils/kioskCode';
import styles from './ClassroomKiosk.module.css';

const TICK_MS = 1000;

/**
 * The code on a classroom screen and its QR image. Ticks every second for the countdown; works out
 * a code only when the 30-second step changes, and draws a QR image only with a new code.
 */
function useCheckInCode(deviceKey: string, deviceId: string | null) {
  const [left, setLeft] = useState(() => secondsLeft(Date.now()));
  const [code, setCode] = useState<string | null>(null);
  const [qr, setQr] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    let last: number | null = null;
    const tick = () => {
      const now = Date.now();
      setLeft(secondsLeft(now));
      const counter = classroomCodeCounter(now);
      if (counter === last) return;
      last = counter;
      const current = () => live && last === counter;
      void (async () => {
        try {
          const next = await kioskCheckInCode(deviceKey, counter);
          if (!current()) return;
          // The QR needs the device id; until the server names it only the code shows.
          const image = deviceId ? await qrCodeDataUrl(classroomScanText(deviceId, next), 360) : null;
          if (!current()) return;
          setCode(next);
          if (image) setQr(image);
        } catch {
          if (current()) setCode(null);
        }
      })();
    };
    tick();
    const timer = setInterval(tick, TICK_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [deviceKey, deviceId]);

  return { left, code, qr };
}

function KioskFace({ deviceKey }: { deviceKey: string }) {
  const info = useQuery(CLASSROOM_DEVICE_INFO, { variables: { deviceKey }, fetchPolicy: 'network-only' });
  const device = info.data?.classroomDeviceInfo ?? null;
  const { left, code, qr } = useCheckInCode(deviceKey, device?.deviceId ?? null);

  if (info.error && errorCode(info.error) === 'NOT_FOUND') {
    return (
      <main className={styles.screen}>
        <h1 className={styles.heading}>This screen isn't set up</h1>
        <p className={styles.note}>
          The link is wrong, or the screen was turned off. Copy a new link from the class's Lesson Check-in page.
        </p>
      </main>
    );
  }

  return (
    <main className={styles.screen}>
      <p className={styles.school}>{device?.schoolName || 'QEN'}</p>
      <h1 className={styles.heading}>{device?.classLabel || 'Classroom'}</h1>
      <p className={styles.note}>Teachers: scan this or type the code in the QEN staff app to check in.</p>
      {qr ? (
        <img className={styles.qr} src={qr} alt="Check-in code" />
      ) : (
        <div className={styles.qr} aria-hidden="true" />
      )}
      <p className={styles.code} data-testid="check-in-code">
        {code ?? '······'}
      </p>
      <div className={styles.bar} aria-hidden="true">
        <div className={styles.fill} style={{ width: `${(left / CLASSROOM_CODE_STEP_SECONDS) * 100}%` }} />
      </div>
      <p>New code in {left}s</p>
      {info.error && <p className={styles.warning}>Offline: the code still works, the room name may be missing.</p>}
    </main>
  );
}

/** A classroom screen, opened without signing in: its key in the link is all it needs. */
export function ClassroomKiosk() {
  const { deviceKey = '' } = useParams();
  if (!deviceKey) {
    return (
      <main className={styles.screen}>
        <p className={styles.note}>No screen key in the link.</p>
      </main>
    );
  }
  return <KioskFace deviceKey={deviceKey} />;
}

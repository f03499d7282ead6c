import { useQuery } from '@apollo/client';
import { useEffect, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { qrCodeDataUrl } from '@/core/ui/images/qrCode';
import { printHtml } from '@/core/ui/print';
import { useNotify } from '@/core/ui/kit/useNotify';
import { enqueueDownload } from '@/features/downloads';
import { CLASSROOM_QR_CODES } from '../api/lessonCheckIn';
import { dataUrlToBlob, qrPrintPage } from '../utils/qrPrintPage';
import styles from './CheckInPanels.module.css';

export interface ClassroomCodePanelProps {
  classSectionId: string;
  label: string;
}

/** The class's printed code, to put on the classroom wall. */
export function ClassroomCodePanel({ classSectionId, label }: ClassroomCodePanelProps) {
  const notify = useNotify();
  const codes = useQuery(CLASSROOM_QR_CODES, {
    variables: { classSections: [classSectionId] },
    fetchPolicy: 'no-cache',
  });
  const token = codes.data?.classroomQrCodes[0]?.token ?? null;
  const [image, setImage] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    setImage(null);
    if (token) {
      qrCodeDataUrl(token, 320).then(
        (url) => live && setImage(url),
        () => live && setImage(null),
      );
    }
    return () => {
      live = false;
    };
  }, [token]);

  const print = (img: string) =>
    printHtml(
      qrPrintPage({ title: label, lines: ['Teachers: scan this with the QEN staff app to check in.'], img }),
    ).catch((failure: unknown) => notify('error', errorText(failure, "Couldn't print the code.")));

  const save = (img: string) =>
    enqueueDownload({ blob: dataUrlToBlob(img), fileName: `Classroom code - ${label}.png` });

  let body;
  if (codes.error) body = <p className={kitStyles.error}>{codes.error.message}</p>;
  else if (codes.loading) body = <p>Loading…</p>;
  else if (image) {
    body = (
      <>
        <img className={styles.qr} src={image} alt={`Classroom code for ${label}`} />
        <div className={styles.row}>
          <KitButton onClick={() => void print(image)}>Print</KitButton>
          <KitButton kind="ghost" onClick={() => save(image)}>
            Save image
          </KitButton>
        </div>
      </>
    );
  }

  return (
    <section className={styles.panel} aria-label="Classroom code">
      <h3>Classroom code</h3>
      <p className={kitStyles.hint}>
        Print this and put it on the classroom wall. It's used only if your school requires the printed code (Settings →
        Teacher Attendance). If a photo of it gets shared, replace all codes from that settings page and reprint.
      </p>
      {body}
    </section>
  );
}
